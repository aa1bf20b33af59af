// The fields a dBASE II or dBASE III data file describes, read from the
// start of the file: each field's name and width.
#pragma once

#include <string_view>
#include <vector>

#include "dbf/dbf_layout.h"

// The fields of the header bytes (the first bytes of the file, as many as
// there are, up to 4,128); none when they are no dBASE II or III header.
// A name is the name area up to its first zero byte.
std::vector<DbfField> dbf_fields_of(std::string_view bytes);
