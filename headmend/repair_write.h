// The write of a repair, the one sequence of the dialogue and of --repair:
// a backup of every byte it replaces, the write, and the read-back of what
// was written, which puts the old bytes back when they do not read back.
#pragma once

#include <optional>
#include <string>
#include <sys/types.h>

#include "headmend/data_file.h"

// What a repair writes: the bytes that replace the file's start, and the
// offset of an end-of-file mark to write there, if any.
struct RepairWrite {
    std::string start;
    std::optional<off_t> mark_at;
};

// The bytes a repair replaces, as they were, and the backup that keeps them.
struct RepairBackup {
    std::string old_start;
    std::string old_tail; // from the mark's offset to the end
    off_t old_size = 0;
    std::string name; // the backup file's
};

// Reads the bytes the write replaces and saves them as the backup (the start,
// then the bytes from the mark's offset on). A failure is thrown as
// DataFileError, before anything of the file is changed.
RepairBackup save_repair_backup(const DataFile& file, const RepairWrite& write);

// Writes the start and the mark, then reads them back; when they do not read
// back, puts the old bytes back, cuts the file to its old length and returns
// false. A failure of a write is thrown as DataFileError.
bool write_and_read_back(DataFile& file, const RepairWrite& write, const RepairBackup& backup);
