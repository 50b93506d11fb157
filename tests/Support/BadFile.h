#pragma once

#include <filesystem>
#include <string>
#include <vector>

namespace mgtest {

/// Things a player's data folder can hold where a file is expected, each of which once hung or
/// aborted a reader: a FIFO (blocks an open or a read), a link to /dev/zero (reads without end),
/// a sparse 100 GB file (a whole-file read allocates it) and a folder.
enum class BadFile { Fifo, LinkToDevZero, Sparse100GB, Folder };

const std::vector<BadFile>& AllBadFiles();
std::string Name(BadFile kind);
/// Puts `kind` at `path` (replacing what is there); false when this machine cannot make it.
bool MakeBadFile(BadFile kind, const std::filesystem::path& path);

}  // namespace mgtest
