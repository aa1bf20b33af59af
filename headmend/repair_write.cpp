// The backup, write and read-back of a repair.
#include "headmend/repair_write.h"

#include <algorithm>

#include "dbf/dbf_layout.h"

// The old bytes first, so that the backup holds exactly what is replaced.
RepairBackup save_repair_backup(const DataFile& file, const RepairWrite& write) {
    RepairBackup backup;
    backup.old_start =
        read_bytes(file, 0, std::min(write.start.size(), static_cast<std::size_t>(file.size)));
    backup.old_size = file.size;
    if (write.mark_at)
        backup.old_tail =
            read_bytes(file, *write.mark_at, static_cast<std::size_t>(file.size - *write.mark_at));
    backup.name = write_backup(file, backup.old_start + backup.old_tail);
    return backup;
}

// Only the bytes written are read back, not the whole file.
bool write_and_read_back(DataFile& file, const RepairWrite& write, const RepairBackup& backup) {
    const std::string mark(1, static_cast<char>(end_of_file_mark));
    overwrite_start(file, write.start);
    if (write.mark_at)
        write_at(file, *write.mark_at, mark);
    const bool mark_read_back = !write.mark_at || read_bytes(file, *write.mark_at, 1) == mark;
    if (read_bytes(file, 0, write.start.size()) == write.start && mark_read_back)
        return true;
    overwrite_start(file, backup.old_start);
    if (write.mark_at)
        write_at(file, *write.mark_at, backup.old_tail);
    cut_to(file, backup.old_size);
    return false;
}
