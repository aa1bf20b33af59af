"""Validates SARIF logs against a SARIF 2.1.0 JSON schema file with Debian's
python3-jsonschema, formats included. Prints each error with its place and
ends with 1 when there is one; ends with 77 when the validator is missing.

usage: validate_sarif.py SCHEMA LOG...
"""
import json
import sys

try:
    import jsonschema
except ImportError:
    print("python3-jsonschema is not installed")
    sys.exit(77)

schema_path, *log_paths = sys.argv[1:]
with open(schema_path, encoding="utf-8") as schema_file:
    schema = json.load(schema_file)
validator_class = jsonschema.validators.validator_for(schema)
validator_class.check_schema(schema)
validator = validator_class(schema, format_checker=validator_class.FORMAT_CHECKER)
errors = 0
for log_path in log_paths:
    with open(log_path, encoding="utf-8") as log_file:
        log = json.load(log_file)
    for error in validator.iter_errors(log):
        place = "/".join(str(part) for part in error.absolute_path)
        print(f"{log_path}: /{place}: {error.message}")
        errors += 1
print(f"{errors} errors")
sys.exit(1 if errors else 0)
