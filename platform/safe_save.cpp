// Replacing a file through a temporary file and a rename, with the fsyncs that make it durable.
// POSIX calls stay in here; the callers only hand over bytes.
#include "platform/safe_save.h"

#include <cerrno>
#include <climits>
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

    std::string temp = target + ".XXXXXX";
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok =
        fchmod(fd, mode) == 0 && WriteAll(fd, (const unsigned char*)bytes, size) && fsync(fd) == 0;
    ok = close(fd) == 0 && ok;
    if (!ok || rename(temp.c_str(), target.c_str()) != 0) {
        unlink(temp.c_str());
        return false;
    }
    SyncDirectory(DirectoryOf(target));
    return true;
}
