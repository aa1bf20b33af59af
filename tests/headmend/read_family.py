# Two independent readers of a data file of the dBASE family, dbfread and
# python3-dbf: for each, its name and record count, then every record, a
# deleted one marked with a leading * (dbfread gives the deleted records
# after the others, python3-dbf in the file's order), its values in one
# form that both readers' values take: text without trailing blanks, numbers
# to four places, dates and times in ISO form, bytes in hex, nothing as "".
import datetime
import decimal
import sys

import dbf
import dbfread


def shown(value):
    if value is None:
        return ""
    if isinstance(value, bool):
        return "T" if value else "F"
    if isinstance(value, (int, float, decimal.Decimal)):
        return "%.4f" % float(value)
    if isinstance(value, (datetime.date, datetime.datetime)):
        return value.isoformat()
    if isinstance(value, (bytes, bytearray)):
        return bytes(value).rstrip(b"\0 ").hex()
    return str(value).rstrip()


path = sys.argv[1]

table = dbfread.DBF(path, encoding="cp437", char_decode_errors="strict")
print("dbfread %d" % (len(table.records) + len(table.deleted)))
for record in table.records:
    print("|".join(shown(value) for value in record.values()))
for record in table.deleted:
    print("*" + "|".join(shown(value) for value in record.values()))

other = dbf.Table(path, codepage="cp437")
other.open(dbf.READ_ONLY)
print("dbf %d" % len(other))
for record in other:
    mark = "*" if dbf.is_deleted(record) else ""
    print(mark + "|".join(shown(value) for value in record))
other.close()
