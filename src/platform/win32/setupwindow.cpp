// The setup dialog on Windows: dialog template 101 of the executable run modally, the picture
// painted with GDI at the top left and a black band across the bottom behind the controls.
#include "platform/setupwindow.h"

#include <windows.h>

#include <atomic>
#include <new>

#include "platform/messagebox.h"
#include "platform/win32/setupdialogids.h"

namespace {

// The painted layout in pixels: the picture's top-left 400 x 155 pixels at (0, 0), then a black
// band from row 150 down to row 250, which covers the picture's bottom 5 rows and reaches below
// the controls. With the usual dialog font metrics the client area is 399 x 190 pixels and lies
// inside that; a wider or taller one (another dialog font, as under Wine, or a higher DPI) is
// black beyond it, as the window behind the Linux dialog is.
constexpr int kPictureWidth = 400;
constexpr int kPictureHeight = 155;
constexpr int kBandTop = 150;
constexpr int kBandBottom = 250;

struct SetupDialog {
    const std::vector<std::string>* entries = nullptr;
    int selected = -1;
    const PlatformPicture* picture = nullptr;
    HBITMAP bitmap = nullptr;
    int result = -1;  // index into entries after "Start"; -1 otherwise
};

// The open dialog. Only the main thread runs it, one at a time; the console handler reads the
// window from another thread.
SetupDialog* g_dialog = nullptr;
std::atomic<HWND> g_dialogWindow{nullptr};

// Ctrl+C, Ctrl+Break and closing the console close the dialog like its close button.
BOOL WINAPI OnConsoleControl(DWORD) {
    HWND hwnd = g_dialogWindow.load();
    if (!hwnd) return FALSE;
    PostMessageA(hwnd, WM_CLOSE, 0, 0);
    return TRUE;
}

// The device-dependent bitmap of the picture, upright as on every other system: the rows go in as
// given, top row first, under a header with a negative height, which reads them top-down. (A
// positive height would read them bottom-up and stand the picture on its head.) Null when there
// is no picture or it cannot be made.
HBITMAP CreatePicture(HWND hwnd, const PlatformPicture* picture) {
    if (!picture || !picture->rgb || picture->width <= 0 || picture->height <= 0) return nullptr;
    const size_t width = static_cast<size_t>(picture->width);
    const size_t height = static_cast<size_t>(picture->height);
    const size_t stride = (width * 3 + 3) & ~size_t{3};  // DIB rows are padded to 4 bytes
    std::vector<unsigned char> pixels;
    try {
        pixels.assign(stride * height, 0);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
    for (size_t y = 0; y < height; ++y) {
        const unsigned char* from = picture->rgb + y * width * 3;
        unsigned char* to = pixels.data() + y * stride;
        for (size_t x = 0; x < width; ++x, from += 3, to += 3) {
            to[0] = from[2];
            to[1] = from[1];
            to[2] = from[0];
        }
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = picture->width;
    info.bmiHeader.biHeight = -picture->height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 24;
    info.bmiHeader.biCompression = BI_RGB;
    HDC dc = GetDC(hwnd);
    HBITMAP bitmap =
        CreateDIBitmap(dc, &info.bmiHeader, CBM_INIT, pixels.data(), &info, DIB_RGB_COLORS);
    ReleaseDC(hwnd, dc);
    return bitmap;
}

void Paint(HWND hwnd, HBITMAP bitmap) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(hwnd, &paint);
    if (bitmap) {
        HDC source = CreateCompatibleDC(dc);
        HGDIOBJ previous = SelectObject(source, bitmap);
        BitBlt(dc, 0, 0, kPictureWidth, kPictureHeight, source, 0, 0, SRCCOPY);
        SelectObject(source, previous);
        DeleteDC(source);
    }
    // With a null pen the rectangle fills up to, not including, its right and bottom edges.
    HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
    HGDIOBJ previousBrush = SelectObject(dc, black);
    HGDIOBJ previousPen = SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 0, kBandTop, kPictureWidth, kBandBottom);
    SelectObject(dc, previousPen);
    SelectObject(dc, previousBrush);
    RECT client;
    GetClientRect(hwnd, &client);
    const RECT beyond[] = {
        {kPictureWidth, 0, client.right, kBandTop},                  // right of the picture
        {kPictureWidth - 1, kBandTop, client.right, client.bottom},  // right of the band
        {0, kBandBottom - 1, kPictureWidth - 1, client.bottom},      // below the band
    };
    for (const RECT& rect : beyond)
        if (rect.right > rect.left && rect.bottom > rect.top) FillRect(dc, &rect, black);
    DeleteObject(black);
    EndPaint(hwnd, &paint);
}

std::string ItemText(HWND combo, int item) {
    LRESULT length = SendMessageA(combo, CB_GETLBTEXTLEN, item, 0);
    if (length == CB_ERR) return std::string();
    std::string text(static_cast<size_t>(length) + 1, '\0');
    LRESULT copied = SendMessageA(combo, CB_GETLBTEXT, item, reinterpret_cast<LPARAM>(&text[0]));
    text.resize(copied == CB_ERR ? 0 : static_cast<size_t>(copied));
    return text;
}

// The combo box sorts its items itself, so items and entries are matched by text; entries with
// the same text are interchangeable and the first one stands for them all.
int EntryOfItem(const std::vector<std::string>& entries, HWND combo, int item) {
    if (item < 0) return -1;
    const std::string text = ItemText(combo, item);
    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i] == text) return static_cast<int>(i);
    return -1;
}

int ItemOfEntry(HWND combo, const std::string& entry) {
    const int count = static_cast<int>(SendMessageA(combo, CB_GETCOUNT, 0, 0));
    for (int item = 0; item < count; ++item)
        if (ItemText(combo, item) == entry) return item;
    return -1;
}

void UpdateStart(HWND hwnd) {
    const bool chosen = SendDlgItemMessageA(hwnd, IDC_MODES, CB_GETCURSEL, 0, 0) != CB_ERR;
    EnableWindow(GetDlgItem(hwnd, IDC_START), chosen);
}

// The buttons never act as the default button, so Return and Escape do nothing even on a
// focused button: the dialog manager would otherwise make a push button the default when it
// takes the focus, and Return would press it.
LRESULT CALLBACK ButtonProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    auto original = reinterpret_cast<WNDPROC>(GetPropA(hwnd, "PindleButtonProc"));
    switch (message) {
        case WM_GETDLGCODE: {
            LRESULT code = CallWindowProcA(original, hwnd, message, wParam, lParam);
            if (code & DLGC_DEFPUSHBUTTON)
                code = (code & ~DLGC_DEFPUSHBUTTON) | DLGC_UNDEFPUSHBUTTON;
            return code;
        }
        case BM_SETSTYLE:
            if ((wParam & BS_TYPEMASK) == BS_DEFPUSHBUTTON)
                wParam = (wParam & ~BS_TYPEMASK) | BS_PUSHBUTTON;
            break;
        case WM_NCDESTROY:
            SetWindowLongPtrA(hwnd, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(original));
            RemovePropA(hwnd, "PindleButtonProc");
            break;
    }
    return CallWindowProcA(original, hwnd, message, wParam, lParam);
}

void NeverDefault(HWND button) {
    LONG_PTR original =
        SetWindowLongPtrA(button, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(ButtonProc));
    SetPropA(button, "PindleButtonProc", reinterpret_cast<HANDLE>(original));
}

void OnInitDialog(HWND hwnd, SetupDialog* dialog) {
    g_dialog = dialog;
    g_dialogWindow.store(hwnd);
    NeverDefault(GetDlgItem(hwnd, IDC_START));
    NeverDefault(GetDlgItem(hwnd, IDC_QUIT));

    HWND combo = GetDlgItem(hwnd, IDC_MODES);
    for (const std::string& entry : *dialog->entries)
        SendMessageA(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(entry.c_str()));
    const int count = static_cast<int>(dialog->entries->size());
    if (dialog->selected >= 0 && dialog->selected < count) {
        const int item = ItemOfEntry(combo, (*dialog->entries)[dialog->selected]);
        if (item >= 0) SendMessageA(combo, CB_SETCURSEL, item, 0);
    }
    UpdateStart(hwnd);
    dialog->bitmap = CreatePicture(hwnd, dialog->picture);
}

// Returns TRUE for the messages it handles, FALSE for the dialog manager's defaults. Returning
// TRUE from WM_INITDIALOG gives the focus to the first enabled tab stop: "Start", or "Quit"
// while "Start" is disabled.
INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_INITDIALOG:
            OnInitDialog(hwnd, reinterpret_cast<SetupDialog*>(lParam));
            return TRUE;
        case WM_COMMAND:
            if (!g_dialog) return TRUE;
            switch (LOWORD(wParam)) {
                case IDC_START: {
                    HWND combo = GetDlgItem(hwnd, IDC_MODES);
                    const int item = static_cast<int>(SendMessageA(combo, CB_GETCURSEL, 0, 0));
                    const int entry = EntryOfItem(*g_dialog->entries, combo, item);
                    if (entry < 0) return TRUE;  // nothing chosen: "Start" stays put
                    g_dialog->result = entry;
                    EndDialog(hwnd, 1);
                    return TRUE;
                }
                case IDC_QUIT:
                    g_dialog->result = -1;
                    EndDialog(hwnd, 0);
                    return TRUE;
                case IDC_MODES:
                    if (HIWORD(wParam) == CBN_SELCHANGE) UpdateStart(hwnd);
                    return TRUE;
                default:  // IDOK and IDCANCEL from Return and Escape among them
                    return TRUE;
            }
        case WM_PAINT:
            Paint(hwnd, g_dialog ? g_dialog->bitmap : nullptr);
            return TRUE;
        case WM_CLOSE:
            if (g_dialog) g_dialog->result = -1;
            EndDialog(hwnd, 0);
            return TRUE;
        default:
            return FALSE;
    }
}

}  // namespace

bool PlatformInitDialogs() {
    const bool haveTemplate =
        FindResourceA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETUP), RT_DIALOG) != nullptr;
    return haveTemplate && PlatformHasDisplay();
}

int PlatformRunSetupDialog(const std::vector<std::string>& entries, int selected,
                           const PlatformPicture* picture) {
    SetupDialog dialog;
    dialog.entries = &entries;
    dialog.selected = selected;
    dialog.picture = picture;
    SetConsoleCtrlHandler(OnConsoleControl, TRUE);
    // A quit message ends the modal loop, which posts it again for the caller's loop to see;
    // the result then stays -1.
    DialogBoxParamA(GetModuleHandleA(nullptr), MAKEINTRESOURCEA(IDD_SETUP), nullptr, DialogProc,
                    reinterpret_cast<LPARAM>(&dialog));
    g_dialogWindow.store(nullptr);
    SetConsoleCtrlHandler(OnConsoleControl, FALSE);
    g_dialog = nullptr;
    if (dialog.bitmap) DeleteObject(dialog.bitmap);
    return dialog.result;
}
