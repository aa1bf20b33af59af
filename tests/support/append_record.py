# Appends one record to an empty dBASE III file with dbf (python3-dbf), the
# first field holding the text given, then prints every record as dbfread
# reads it back, one line each, fields joined by |.
import sys

import dbf
import dbfread

path, text = sys.argv[1], sys.argv[2]
table = dbf.Table(path)
table.open(dbf.READ_WRITE)
first = table.field_names[0]
table.append({first: text})
table.close()
for record in dbfread.DBF(path, encoding="cp437", char_decode_errors="strict"):
    print("|".join(str(value) for value in record.values()))
