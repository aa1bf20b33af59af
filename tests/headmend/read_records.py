# Independent reader of a repaired dBASE III file: prints its record count
# and every record as dbfread sees it, one line per record, fields joined by |.
import sys

import dbfread

table = dbfread.DBF(sys.argv[1], encoding="cp437", char_decode_errors="strict")
records = list(table)
print(len(records))
for record in records:
    print("|".join(str(value) for value in record.values()))
