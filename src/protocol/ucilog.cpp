#include "protocol/ucilog.h"

#include <fcntl.h>
#include <linux/magic.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/vfs.h>
#include <unistd.h>

#include <cerrno>

namespace {

// The names tried, as for pelvorn.log.
constexpr int LOGNAMES = 100;

// "name-N.ext" for the name "name.ext"; the extension is what follows the
// last dot of the file's own name, if any.
std::string NUMBEREDNAME(const std::string& ANAME, int ANUMBER) {
    if (ANUMBER == 1) return ANAME;
    const std::size_t SLASH = ANAME.rfind('/');
    const std::size_t BASE = SLASH == std::string::npos ? 0 : SLASH + 1;
    std::size_t DOT = ANAME.rfind('.');
    if (DOT == std::string::npos || DOT <= BASE) DOT = ANAME.size();
    return ANAME.substr(0, DOT) + "-" + std::to_string(ANUMBER) + ANAME.substr(DOT);
}

// Whether the open file lives on a file system of the kernel's own
// (process and system tables, devices) rather than one for files.
bool ONPSEUDOFILESYSTEM(int AFD, const struct stat& ASTATUS) {
    struct statfs SYSTEM {};
    if (fstatfs(AFD, &SYSTEM) != 0) return true;
    switch (static_cast<unsigned long>(SYSTEM.f_type)) {
        case PROC_SUPER_MAGIC:
        case SYSFS_MAGIC:
        case DEBUGFS_MAGIC:
        case TRACEFS_MAGIC:
        case SECURITYFS_MAGIC:
        case CGROUP_SUPER_MAGIC:
        case CGROUP2_SUPER_MAGIC:
        case BPF_FS_MAGIC:
        case EFIVARFS_MAGIC:
            return true;
        default: break;
    }
    // devtmpfs reports itself as tmpfs: what shares /dev's file system is refused.
    struct stat DEVSTATUS {};
    return stat("/dev", &DEVSTATUS) == 0 && DEVSTATUS.st_dev == ASTATUS.st_dev;
}

}  // namespace

std::FILE* OPENDEBUGLOG(const std::string& ANAME, std::string& ATAKEN) {
    for (int NUMBER = 1; NUMBER <= LOGNAMES; NUMBER++) {
        const std::string NAME = NUMBEREDNAME(ANAME, NUMBER);
        // Opened as given, never through a shell, without emptying it and
        // without waiting on a pipe; what it is is asked of the open file.
        const int FD = open(NAME.c_str(), O_WRONLY | O_CREAT | O_CLOEXEC | O_NOCTTY | O_NONBLOCK, 0644);
        if (FD < 0) return nullptr;
        struct stat STATUS {};
        if (fstat(FD, &STATUS) != 0 || !S_ISREG(STATUS.st_mode) || ONPSEUDOFILESYSTEM(FD, STATUS)) {
            close(FD);
            return nullptr;
        }
        if (flock(FD, LOCK_EX | LOCK_NB) != 0 && errno == EWOULDBLOCK) {
            close(FD);
            continue;
        }
        [[maybe_unused]] const int EMPTIED = ftruncate(FD, 0);
        fcntl(FD, F_SETFL, fcntl(FD, F_GETFL) & ~O_NONBLOCK);
        std::FILE* LOGFILE = fdopen(FD, "w");
        if (LOGFILE == nullptr) {
            close(FD);
            return nullptr;
        }
        ATAKEN = NAME;
        return LOGFILE;
    }
    return nullptr;
}
