# Independent readers of a repaired dBASE III file: for dbfread and for dbf
# (which is strict about the record count) prints the reader's name and the
# record count, then every record, fields without their trailing blanks
# joined by |, a deleted record marked with a leading *.
import sys

import dbf
import dbfread

path = sys.argv[1]

table = dbfread.DBF(path, encoding="cp437", char_decode_errors="strict", ignore_missing_memofile=True)
print(f"dbfread {len(table.records) + len(table.deleted)}")
for record in table.records:
    print("|".join(str(value).rstrip() for value in record.values()))
for record in table.deleted:
    print("*" + "|".join(str(value).rstrip() for value in record.values()))

other = dbf.Table(path, codepage="cp437")
other.open(dbf.READ_ONLY)
print(f"dbf {len(other)}")
kept = []
deleted = []
for record in other:
    line = "|".join(str(value).rstrip() for value in record)
    (deleted if dbf.is_deleted(record) else kept).append(line)
for line in kept:
    print(line)
for line in deleted:
    print("*" + line)
other.close()
