// Numbers shared by the setup dialog's resource script and its dialog procedure: the template's
// resource number and the ids of its three controls.
#pragma once

#define IDD_SETUP 101
#define IDC_START 1001
#define IDC_QUIT 1002
#define IDC_MODES 1003
