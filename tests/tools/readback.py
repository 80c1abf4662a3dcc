#!/usr/bin/env python3
"""Reads an export back with Python's standard library and prints it as JSON.

readback.py csv FILE   -> {"crlf": bool, "records": [[field, ...], ...]}
readback.py xlsx FILE  -> {"sheets": [{"name": str, "cells": {"A1": ["n"|"s", value]}}]}
                          (a number with a format of its own: ["n", value, format code])
"""
import csv
import io
import json
import re
import sys
import zipfile
import xml.etree.ElementTree as ET

NS = {"m": "http://schemas.openxmlformats.org/spreadsheetml/2006/main",
      "r": "http://schemas.openxmlformats.org/officeDocument/2006/relationships"}


def read_csv(path):
    raw = open(path, "rb").read()
    text = raw.decode("utf-8")
    lone_lf = re.search(rb"(?<!\r)\n", raw) is not None
    records = list(csv.reader(io.StringIO(text, newline=""), strict=True))
    return {"crlf": not lone_lf, "records": records}


def unescape(text):
    """A workbook's text with the escapes of characters XML cannot hold (_xHHHH_) read back."""
    return re.sub(r"_x([0-9A-Fa-f]{4})_", lambda m: chr(int(m.group(1), 16)), text)


def read_xlsx(path):
    z = zipfile.ZipFile(path)
    shared = []
    if "xl/sharedStrings.xml" in z.namelist():
        for si in ET.fromstring(z.read("xl/sharedStrings.xml")).findall("m:si", NS):
            shared.append(unescape("".join(t.text or "" for t in si.iter("{%s}t" % NS["m"]))))
    # The number format of each cell style, where it is one of the workbook's own.
    formats = []
    if "xl/styles.xml" in z.namelist():
        styles = ET.fromstring(z.read("xl/styles.xml"))
        codes = {f.get("numFmtId"): f.get("formatCode") for f in styles.iter("{%s}numFmt" % NS["m"])}
        xfs = styles.find("m:cellXfs", NS)
        if xfs is not None:
            formats = [codes.get(xf.get("numFmtId")) for xf in xfs.findall("m:xf", NS)]
    rels = {r.get("Id"): r.get("Target")
            for r in ET.fromstring(z.read("xl/_rels/workbook.xml.rels"))}
    sheets = []
    for s in ET.fromstring(z.read("xl/workbook.xml")).find("m:sheets", NS):
        target = rels[s.get("{%s}id" % NS["r"])]
        cells = {}
        for c in ET.fromstring(z.read("xl/" + target)).iter("{%s}c" % NS["m"]):
            v = c.find("m:v", NS)
            kind = c.get("t", "n")
            if kind == "s":
                cells[c.get("r")] = ["s", shared[int(v.text)]]
            elif kind == "inlineStr":
                cells[c.get("r")] = ["s", unescape("".join(t.text or "" for t in c.iter("{%s}t" % NS["m"])))]
            elif v is not None:
                cells[c.get("r")] = ["n", float(v.text)]
                style = int(c.get("s", "0"))
                if style < len(formats) and formats[style]:
                    cells[c.get("r")].append(formats[style])
        sheets.append({"name": s.get("name"), "cells": cells})
    return {"sheets": sheets}


if __name__ == "__main__":
    kind, path = sys.argv[1], sys.argv[2]
    print(json.dumps(read_csv(path) if kind == "csv" else read_xlsx(path)))
