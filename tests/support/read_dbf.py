# Independent reader of dBASE III files: for each file prints one line per
# reader, "<reader> <records> NAME:TYPE<width> ...", as dbfread and dbf see it.
import sys

import dbf
import dbfread

for path in sys.argv[1:]:
    table = dbfread.DBF(path, encoding="cp437")
    fields = " ".join(f"{f.name}:{f.type}{f.length}" for f in table.fields)
    print(f"dbfread {len(list(table))} {fields}")
    other = dbf.Table(path)
    other.open(dbf.READ_ONLY)
    described = []
    for name in other.field_names:
        info = other.field_info(name)
        described.append(f"{name.upper()}:{chr(info.field_type)}{info.length}")
    print(f"dbf {len(other)} {' '.join(described)}")
    other.close()
