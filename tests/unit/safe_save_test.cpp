// The one safe save: permission bits kept, read-only files refused, links followed, nothing left
// behind when it fails.
#include <gtest/gtest.h>

#include <filesystem>
#include <sys/stat.h>

#include "platform/safe_save.h"
#include "tests/test_support.h"

namespace fs = std::filesystem;

namespace {

enum Target { Missing, PlainFile, LinkToFile, DanglingLink, Directory, MissingFolder };

struct SaveCase {
    const char* what;
    Target target;
    // For links this is set on the file the link points to, never on the link.
    mode_t mode;      // of the existing file (or the link's file)
    bool saved;       // the answer
    // Expected on the file at `real`, compared over the permission bits only.
    mode_t modeAfter; // of the file the bytes went to; 0: not checked
};

const SaveCase saveCases[] = {
    {"a new file gets the usual bits", Missing, 0, true, 0644},
    {"a private file stays private", PlainFile, 0600, true, 0600},
    {"a shared file stays shared", PlainFile, 0664, true, 0664},
    {"a read-only file is refused and stays read-only", PlainFile, 0444, false, 0444},
    {"a file without any write bit is refused, even for root", PlainFile, 0400, false, 0400},
    {"a link is followed and its file replaced", LinkToFile, 0640, true, 0640},
    {"a link to a read-only file is refused", LinkToFile, 0444, false, 0444},
    {"a dangling link creates the file it names", DanglingLink, 0, true, 0644},
    {"a directory is never replaced", Directory, 0, false, 0},
    {"a missing folder fails", MissingFolder, 0, false, 0},
};

// Sorted so that the before and after listings compare equal whatever order the directory yields.
std::vector<std::string> Entries(const std::string& dir) {
    std::vector<std::string> names;
    for (auto& e : fs::directory_iterator(dir))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace

TEST(SafeSave, Cases) {
    // A fixed mask of 022 makes the 0644 expected of a newly created file independent of the mask
    // the test run inherits; it is restored after the loop.
    mode_t oldMask = umask(022);
    for (const SaveCase& c : saveCases) {
        SCOPED_TRACE(c.what);
        ScratchDir dir("safe_save");
        // `path` is what the save is given and `real` is where the bytes must land; they differ
        // only for links.
        std::string path = "save.dat", real = "save.dat";
        switch (c.target) {
        case Missing: break;
        case PlainFile:
            WriteFile(real, "old");
            chmod(real.c_str(), c.mode);
            break;
        case LinkToFile:
            fs::create_directory("real");
            real = "real/kept.dat";
            WriteFile(real, "old");
            chmod(real.c_str(), c.mode);
            fs::create_symlink("real/kept.dat", path);
            break;
        case DanglingLink:
            fs::create_directory("real");
            real = "real/new.dat";
            fs::create_symlink("real/new.dat", path);
            break;
        case Directory: fs::create_directory(path); break;
        case MissingFolder: path = real = "nowhere/save.dat"; break;
        }
        // Taken before the save so that any temporary file left in the folder shows up as an extra
        // entry.
        std::vector<std::string> before = Entries(".");

        EXPECT_EQ(SaveFileSafely(path.c_str(), "new bytes", 9), c.saved);

        if (c.target == LinkToFile || c.target == DanglingLink) {
            EXPECT_TRUE(fs::is_symlink(path)); // the link itself stays a link
            // Exactly one entry in "real" means no temporary file was left beside the link's
            // target either.
            EXPECT_EQ(Entries("real").size(), 1u);
        }
        if (c.saved) {
            EXPECT_EQ(ReadFile(real), "new bytes");
        } else if (c.target == PlainFile || c.target == LinkToFile) {
            EXPECT_EQ(ReadFile(real), "old");
        }
        if (c.modeAfter) {
            struct stat st;
            ASSERT_EQ(stat(real.c_str(), &st), 0);
            // Masking with 07777 drops the file-type bits from st_mode, so only the permission and
            // special bits are compared.
            EXPECT_EQ(st.st_mode & 07777, c.modeAfter);
        }
        // No temporary file stays behind, whatever happened.
        std::vector<std::string> after = Entries(".");
        // Only a save to a missing path may add an entry, and that entry is the file itself.
        if (c.target == Missing) before.push_back("save.dat");
        EXPECT_EQ(after, before);
    }
    umask(oldMask);
}

TEST(SafeSave, EmptyContentsMakeAnEmptyFile) {
    ScratchDir dir("safe_save_empty");
    WriteFile("empty.dat", "something");
    // A null buffer with size 0 is accepted and still replaces the old content.
    EXPECT_TRUE(SaveFileSafely("empty.dat", nullptr, 0));
    EXPECT_EQ(ReadFile("empty.dat"), "");
}
