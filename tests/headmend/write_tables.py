# Writes the tables of the family tests with python3-dbf, an independent
# writer: dBASE III, dBASE III with memo, FoxPro and Visual FoxPro, with every
# field type python3-dbf supports for each, 12 records (two of them deleted),
# the same table with its first 10 records only (NAME10.DBF), and an empty
# table of each structure to serve as the sound file (NAMES.DBF).
# Usage: write_tables.py FOLDER
import datetime
import decimal
import os
import sys

import dbf

folder = sys.argv[1]

tables = {
    "DB3": ("db3", "name C(12); qty N(5,0); price N(8,2); ratio F(10,3); born D; ok L"),
    "DB3M": ("db3", "name C(12); qty N(5,0); born D; notes M"),
    "FP": ("fp", "name C(12); qty N(5,0); ratio F(10,3); born D; ok L; notes M; pic P; gen G"),
    "VFP": ("vfp", "name C(12); qty N(5,0); ratio F(10,3); born D; ok L; notes M; pic P; "
                   "gen G; cost Y; stamp T; dbl B; num I; nick C(8) null; bin C(6) binary; "
                   "nnum I null"),
}

names = ["Ada", "Grace", "Linus", "Barbara", "Edsger", "Donald", "Frances", "Ken",
         "Dennis", "Margaret", "Niklaus", "Alan"]


def values(table, index):
    row = {}
    for field in table.field_names:
        row[field] = None
        if field == "name":
            row[field] = names[index]
        elif field == "qty":
            row[field] = index * 7 - 20
        elif field == "price":
            row[field] = index * 1.25
        elif field == "ratio":
            row[field] = index / 8
        elif field == "born":
            row[field] = datetime.date(1900 + index * 7, index % 12 + 1, index + 1)
        elif field == "ok":
            row[field] = index % 3 == 0
        elif field == "notes":
            row[field] = "Memo of record %d" % (index + 1) if index % 2 == 0 else ""
        elif field == "cost":
            row[field] = decimal.Decimal(index) / 4
        elif field == "stamp":
            row[field] = datetime.datetime(2020, 1, index + 1, index, 30, 0)
        elif field == "dbl":
            row[field] = index * 2.5
        elif field == "num":
            row[field] = index * 1000 - 3
        elif field == "nick":
            row[field] = None if index % 4 == 1 else "N%d" % index
        elif field == "bin":
            row[field] = b"b%02d" % index
        elif field == "nnum":
            row[field] = None if index % 3 == 1 else index
    return {k: v for k, v in row.items() if v is not None}


for stem, (kind, fields) in tables.items():
    for name, count in ((stem, 12), (stem + "10", 10)):
        table = dbf.Table(os.path.join(folder, name + ".DBF"), fields, dbf_type=kind)
        table.open(dbf.READ_WRITE)
        for index in range(count):
            table.append(values(table, index))
        for index in (3, 8):
            dbf.delete(table[index])
        table.close()
    empty = dbf.Table(os.path.join(folder, stem + "S.DBF"), fields, dbf_type=kind)
    empty.open(dbf.READ_WRITE)
    empty.close()
