#pragma once
// Writing a finished file to whatever its name stands for, without harming
// what is already there.

#include <atomic>
#include <cstdint>
#include <span>
#include <string>

namespace pexolar {

// Writes bytes under fileName, choosing how by what the name is now:
// - a new name or a regular file: the bytes go to an unnamed file in the same
//   folder that takes the name only once it is complete and flushed, so a
//   failure or a kill leaves the old file (owner, group and mode kept) or the
//   new one, never a mix and never a temporary file;
// - a regular file that cannot be replaced that way without losing something
//   (several hard links, an owner the process may not give, an append-only
//   folder, a bind mount, no room for a second copy) is overwritten in place
//   once room for the new content is reserved;
// - a symbolic link is followed, and the file it names is written; the link
//   stays;
// - a character device, FIFO or socket is written directly, never replaced;
//   so is an open file named through /proc (/dev/stdout, /dev/fd/N).
// Throws EFCreateError naming the full file name when the target cannot be
// written at all (a folder, a read-only file, a block device, no permission)
// and EWriteError when writing fails; both carry the system's reason.
// A FIFO that nobody reads yet is waited for without blocking: stop, when
// given, is looked at every tenth of a second, and once it is raised the
// write throws EPassCancelled. A file made through a temporary also watches
// stop while it is written: once raised, the temporary is dropped, the old
// file (if any) stays, and the write throws EPassCancelled.
void WriteTarget(const std::string& fileName, std::span<const uint8_t> bytes, const std::atomic<bool>* stop = nullptr);

// Writes all of bytes to an open descriptor (standard output, say), or
// throws EWriteError with the system's reason.
void WriteToDescriptor(int fd, std::span<const uint8_t> bytes);

// True when the two names stand for one file as WriteTarget would write it:
// the same file now, or the same place once symbolic links are followed.
bool NamesSameFile(const std::string& a, const std::string& b);

// The name as the user should read it in a message: an absolute name as it
// is, a relative one prefixed with the current folder where that is known.
std::string FullFileName(const std::string& fileName);

}  // namespace pexolar
