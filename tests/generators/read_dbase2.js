// Independent reader of dBASE II files for the generator tests, through
// SheetJS. Prints the field names and the number of records; then reads a
// copy holding one record laid out by the expected widths (field k filled
// with one letter) and prints the values read back, which come out whole
// only when the descriptors give those widths.
// Usage: node read_dbase2.js <xlsx module dir> <file> <scratch file> <widths, comma-separated>
const fs = require("fs");
const XLSX = require(process.argv[2]);
const [path, scratch, widthList] = process.argv.slice(3);

// The rows of the file's first sheet, its header row first.
function rows(file) {
    const book = XLSX.readFile(file, {WTF: true});
    return XLSX.utils.sheet_to_json(book.Sheets[book.SheetNames[0]], {header: 1});
}

const table = rows(path);
console.log(`records ${table.length - 1} fields ${table[0].join(" ")}`);

const widths = widthList.split(",").map(Number);
const letters = widths.map((width, k) => String.fromCharCode(65 + (k % 26)).repeat(width));
const record = Buffer.from(" " + letters.join(""), "latin1");
const bytes = fs.readFileSync(path);
const copy = Buffer.concat([bytes.subarray(0, 521), record, Buffer.from([26])]);
copy.writeUInt16LE(1, 1); // one record
fs.writeFileSync(scratch, copy);
console.log(`values ${JSON.stringify(rows(scratch)[1])}`);
