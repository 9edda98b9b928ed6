// The fixture of the unpacker's tests: an archive built for the test, the root it unpacks into
// and a folder beside the root that nothing may reach.
#pragma once

#include <filesystem>
#include <functional>
#include <string>

#include "content/unpackarchive.h"
#include "formats/zipwriter.h"
#include "support/fatalcapture.h"
#include "support/tempdir.h"

inline const std::string kTop = "korvane_data_orbendale/";

// The layout of one run: the archive, the root it unpacks into (standing for the temporary
// folder) and a folder beside the root that nothing may reach.
struct Layout {
    TempDir dir;
    std::string archive = dir.File("demodat");
    std::string root = dir.File("tmp/");
    std::string data = root + kTop;
    std::string outside = dir.File("outside");
    Layout() {
        std::filesystem::create_directories(root);
        std::filesystem::create_directories(outside);
    }

    void Build(const std::function<void(ZipWriter&)>& add) const {
        ZipWriter zip;
        ASSERT_TRUE(zip.Open(archive));
        add(zip);
        ASSERT_TRUE(zip.Close());
    }
    std::string Unpack(const UnpackLimits& limits = UnpackLimits()) const {
        return CaptureFatal([&] { UnpackArchive(archive, root, limits); });
    }
};
