// The data files of the worked example as literal bytes: one character
// field CUSTNAME of width 10.
#pragma once

#include <string>

// The empty dBASE III file of one field CUSTNAME of width 10, ending with
// its end-of-file mark.
inline std::string customer_dbase3_file() {
    std::string bytes(67, '\0');
    bytes.replace(0, 4, "\x03\x54\x0b\x0b");
    bytes[8] = 66;
    bytes[10] = 11;
    bytes.replace(32, 8, "CUSTNAME");
    bytes[43] = 'C';
    bytes[48] = 10;
    bytes.replace(64, 3, std::string("\x0d\x00\x1a", 3));
    return bytes;
}

// The empty dBASE II file of the same field: record count 0, the date
// 11-11-84 and the record length 11 in bytes 1-7, ending with its
// end-of-file mark.
inline std::string customer_dbase2_file() {
    std::string bytes(522, '\0');
    bytes.replace(0, 8, std::string("\x02\x00\x00\x0b\x0b\x54\x0b\x00", 8));
    bytes.replace(8, 8, "CUSTNAME");
    bytes[19] = 'C';
    bytes[20] = 10;
    bytes[24] = 13;
    bytes[521] = 26;
    return bytes;
}
