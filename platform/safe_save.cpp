// Replacing a file through a temporary file and a rename, with the fsyncs that make it durable.
// POSIX calls stay in here; the callers only hand over bytes.
#include "platform/safe_save.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

static std::string DirectoryOf(const std::string& path) {
    size_t slash = path.rfind('/');
    if (slash == std::string::npos) return ".";
    return slash == 0 ? "/" : path.substr(0, slash);
}

// Follows symbolic links to the file that is really written. A link may name a file that does not
// exist yet; that file is then created. False for a loop of links.
static bool ResolveLinks(std::string* path) {
    for (int hops = 0; hops < 40; ++hops) {
        struct stat st;
        if (lstat(path->c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return true;
        char target[PATH_MAX];
        ssize_t n = readlink(path->c_str(), target, sizeof target - 1);
        if (n <= 0) return false;
        target[n] = 0;
        *path = target[0] == '/' ? std::string(target) : DirectoryOf(*path) + "/" + target;
    }
    return false;
}

static bool WriteAll(int fd, const unsigned char* bytes, size_t size) {
    while (size > 0) {
        ssize_t n = write(fd, bytes, size);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        bytes += n;
        size -= (size_t)n;
    }
    return true;
}

// Makes the rename itself durable. Best effort: the new file is complete either way.
static void SyncDirectory(const std::string& dir) {
    int fd = open(dir.c_str(), O_RDONLY | O_DIRECTORY);
    if (fd < 0) return;
    fsync(fd);
    close(fd);
}

// A save's new bytes carry this name only between being complete on disk and replacing the
// file, so a save killed in that moment leaves this one file, which the next save or load clears.
static std::string SavingName(const std::string& target) {
    return target + ".saving";
}

// The new bytes first go to a file without a name (O_TMPFILE): a save killed while writing them
// leaves nothing behind. Only the complete file gets a name. -1 where the file system has no
// such files; the named way below is taken then. 1 when written and named, 0 on failure.
static int WriteUnnamed(const std::string& dir, const std::string& temp, mode_t mode,
                        const void* bytes, size_t size) {
#ifdef O_TMPFILE
    int fd = open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (fd < 0) return -1;
    char self[64];
    snprintf(self, sizeof self, "/proc/self/fd/%d", fd);
    bool ok =
        fchmod(fd, mode) == 0 && WriteAll(fd, (const unsigned char*)bytes, size) && fsync(fd) == 0;
    // Naming it goes through /proc; without /proc the named way is taken after all.
    const int result = !ok ? 0
                       : linkat(AT_FDCWD, self, AT_FDCWD, temp.c_str(), AT_SYMLINK_FOLLOW) == 0
                           ? 1
                           : -1;
    close(fd);
    return result;
#else
    (void)dir, (void)temp, (void)mode, (void)bytes, (void)size;
    return -1;
#endif
}

static bool WriteNamed(const std::string& temp, mode_t mode, const void* bytes, size_t size) {
    int fd = open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    bool ok =
        fchmod(fd, mode) == 0 && WriteAll(fd, (const unsigned char*)bytes, size) && fsync(fd) == 0;
    return close(fd) == 0 && ok;
}

bool SaveFileSafely(const char* path, const void* bytes, size_t size) {
    if (!path || !*path || (!bytes && size)) return false;
    std::string target = path;
    if (!ResolveLinks(&target)) return false;

    mode_t mode;
    struct stat st;
    if (stat(target.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode)) return false;
        // Root may write anything, so a file without any write bit counts as read-only too.
        if ((st.st_mode & 0222) == 0 || access(target.c_str(), W_OK) != 0) return false;
        mode = st.st_mode & 07777;
    } else {
        mode_t mask = umask(0);
        umask(mask);
        mode = 0666 & ~mask;
    }

    const std::string dir = DirectoryOf(target), temp = SavingName(target);
    unlink(temp.c_str()); // what an earlier save, killed before its rename, left
    int written = WriteUnnamed(dir, temp, mode, bytes, size);
    if (written < 0) written = WriteNamed(temp, mode, bytes, size) ? 1 : 0;
    if (!written || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncDirectory(dir);
    return true;
}

void RemoveInterruptedSave(const char* path) {
    std::string target = path ? path : "";
    if (target.empty() || !ResolveLinks(&target)) return;
    unlink(SavingName(target).c_str());
}
