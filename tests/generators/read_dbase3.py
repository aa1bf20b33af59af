# Independent reader of dBASE III files for the generator tests: for each
# file prints one line per reader, "<reader> <records> NAME:TYPE<width> ...".
import sys

import dbf
import dbfread

for path in sys.argv[1:]:
    table = dbfread.DBF(path, encoding="cp437")
    fields = " ".join(f"{f.name}:{f.type}{f.length}" for f in table.fields)
    print(f"dbfread {len(list(table))} {fields}")
    strict = dbf.Table(path)
    strict.open(dbf.READ_ONLY)
    described = []
    for name in strict.field_names:
        info = strict.field_info(name)
        described.append(f"{name.upper()}:{chr(info.field_type)}{info.length}")
    print(f"dbf {len(strict)} {' '.join(described)}")
    strict.close()
