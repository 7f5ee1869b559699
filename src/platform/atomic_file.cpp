#include "platform/atomic_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "platform/error.h"

namespace engine {
namespace {

std::string Why(const std::string& what, const std::string& path, int err) {
    return what + " '" + path + "': " + std::strerror(err);
}

// "a/b.sav" gives "a", "b.sav" gives "." and "/b.sav" gives "/".
std::string FolderOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// Closes the descriptor and removes the temporary file unless the write got through. The file
// is locked (flock) while it is written, so that another process sees it is in use.
class TempFile {
  public:
    explicit TempFile(const std::string& target) {
        for (int attempt = 0;; ++attempt) {
            path_ = target + ".tmp.XXXXXX";
            fd_ = ::mkstemp(path_.data());
            if (fd_ < 0) throw Error(Why("cannot create a temporary file for", target, errno));
            if (::flock(fd_, LOCK_EX) != 0) {
                int err = errno;
                ::close(fd_);
                ::unlink(path_.c_str());
                fd_ = -1;
                throw Error(Why("cannot lock", path_, err));
            }
            // Another writer may have taken it for stale between mkstemp and the lock: then the
            // name no longer leads to this file.
            struct stat mine, named;
            if (::fstat(fd_, &mine) == 0 && ::stat(path_.c_str(), &named) == 0 &&
                mine.st_ino == named.st_ino && mine.st_dev == named.st_dev)
                return;
            ::close(fd_);
            fd_ = -1;
            if (attempt == 3) throw Error("cannot keep a temporary file for '" + target + "'");
        }
    }
    ~TempFile() {
        if (fd_ >= 0) ::close(fd_);
        if (!kept_) ::unlink(path_.c_str());
    }
    TempFile(const TempFile&) = delete;
    TempFile& operator=(const TempFile&) = delete;

    int Fd() const { return fd_; }
    const std::string& Path() const { return path_; }
    // fd_ is cleared before closing, so the destructor cannot close the same number again when
    // this throws. A failed close counts as a failed write, since some file systems report write
    // errors only then.
    void Close() {
        int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw Error(Why("cannot close", path_, errno));
    }
    void Keep() { kept_ = true; }

  private:
    std::string path_;
    int fd_ = -1;
    bool kept_ = false;
};

// Temporary files of `path` left by writes that never finished (a killed process): the name
// mkstemp gives, "NAME.tmp." and six letters or digits, with no writer holding its lock. A
// writer in another process (a second game on the same folder) keeps its file.
void RemoveStaleTemps(const std::string& path) {
    const std::string folder = FolderOf(path);
    const auto slash = path.find_last_of('/');
    const std::string prefix =
        (slash == std::string::npos ? path : path.substr(slash + 1)) + ".tmp.";
    DIR* dir = ::opendir(folder.c_str());
    if (!dir) return;
    std::vector<std::string> stale;
    while (dirent* e = ::readdir(dir)) {
        std::string_view name = e->d_name;
        if (name.size() != prefix.size() + 6 || !name.starts_with(prefix)) continue;
        bool ours = true;
        for (char c : name.substr(prefix.size()))
            ours = ours && std::isalnum(static_cast<unsigned char>(c));
        if (ours) stale.emplace_back(folder + "/" + std::string(name));
    }
    ::closedir(dir);
    for (const std::string& f : stale) {
        struct stat st;
        if (::lstat(f.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) continue;
        int fd = ::open(f.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
        if (fd < 0) continue;
        // Held while the name is removed, so that no writer can take it up in between.
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) ::unlink(f.c_str());
        ::close(fd);
    }
}

}  // namespace

void WriteFileAtomic(const std::string& path, std::span<const std::uint8_t> bytes,
                     const AtomicWriteOptions& options) {
    RemoveStaleTemps(path);
    TempFile temp(path);
    std::size_t done = 0;
    while (done < bytes.size()) {
        // write may take fewer bytes than offered, so the loop goes on with the rest. Empty input
        // skips the loop and produces an empty file.
        ssize_t n = ::write(temp.Fd(), bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) throw Error(Why("cannot write", temp.Path(), n < 0 ? errno : EIO));
        done += static_cast<std::size_t>(n);
    }
    if (options.sync && ::fsync(temp.Fd()) != 0)
        throw Error(Why("cannot flush", temp.Path(), errno));
    // mkstemp makes the file 0600; a save should have the usual mode.
    ::fchmod(temp.Fd(), 0644);
    // Closed before the rename, so an error reported this late still leaves the old file
    // untouched.
    temp.Close();
    if (::rename(temp.Path().c_str(), path.c_str()) != 0)
        throw Error(Why("cannot replace", path, errno));
    temp.Keep();
    if (options.sync) {
        // Makes the rename itself durable; the new content is already in place either way.
        int dir = ::open(FolderOf(path).c_str(), O_RDONLY | O_DIRECTORY);
        if (dir >= 0) {
            ::fsync(dir);
            ::close(dir);
        }
    }
}

std::vector<std::uint8_t> ReadWholeFile(const std::string& path, const ReadFileOptions& options) {
    int fd = ::open(path.c_str(), O_RDONLY);
    if (fd < 0) throw Error(Why("cannot open", path, errno));
    std::vector<std::uint8_t> bytes;
    std::uint8_t buffer[8192];
    for (;;) {
        ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) {
            // Saved first, because close may change errno.
            int err = errno;
            ::close(fd);
            throw Error(Why("cannot read", path, err));
        }
        if (n == 0) break;
        // Counts the bytes really read, so a file that grows meanwhile is still bounded. A file of
        // exactly max_bytes passes.
        if (bytes.size() + static_cast<std::size_t>(n) > options.max_bytes) {
            ::close(fd);
            throw Error("file '" + path + "' is larger than " + std::to_string(options.max_bytes) +
                        " bytes");
        }
        bytes.insert(bytes.end(), buffer, buffer + n);
    }
    ::close(fd);
    return bytes;
}

bool FileExists(const std::string& path) {
    struct stat st;
    return ::stat(path.c_str(), &st) == 0;
}

bool RemoveFile(const std::string& path) {
    if (::unlink(path.c_str()) == 0) return true;
    // ENOTDIR: a folder on the way is a file, so there is no file here either.
    if (errno == ENOENT || errno == ENOTDIR) return false;
    throw Error(Why("cannot remove", path, errno));
}

}  // namespace engine
