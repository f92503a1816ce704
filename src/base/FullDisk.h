// A disk that fills up, for tests of what a failed save leaves behind. While one is alive, the writes of
// base::WriteFileAtomic put this many more bytes in all on the disk and then fail as a full disk does (ENOSPC), the
// write that reaches the limit having put its first bytes in its temporary file. One at a time, in any thread.
#pragma once

#include <cstddef>

namespace base {

class ScopedFullDisk {
public:
    explicit ScopedFullDisk(std::size_t bytesLeft = 0);
    ~ScopedFullDisk();
    ScopedFullDisk(const ScopedFullDisk&) = delete;
    ScopedFullDisk& operator=(const ScopedFullDisk&) = delete;
    // The writes that failed for want of room so far.
    int Refused() const;
};

}  // namespace base
