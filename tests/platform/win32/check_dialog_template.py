#!/usr/bin/env python3
"""Reads the compiled setup dialog template (resource 101 of a .res file) field by field and
compares it with the layout the dialog procedure and the show's look rely on. Exits non-zero
and names the first difference."""
import struct
import sys

BUTTON, COMBOBOX = 0x80, 0x85
EXPECTED = {
    "version": (1, 0xFFFF), "help": 0, "exstyle": 0, "style": 0x80080848,
    "rect": (0, 0, 266, 117), "menu": "", "class": "", "title": "",
    "font": (8, 400, 0, 1, "MS Shell Dlg"),
    "items": [
        (0, 0, 0x50010000, (157, 99, 50, 13), 1001, BUTTON, "Start", 0),
        (0, 0, 0x50010000, (209, 99, 50, 13), 1002, BUTTON, "Quit", 0),
        (0, 0, 0x50210103, (7, 99, 146, 133), 1003, COMBOBOX, "", 0),
    ],
}


class Reader:
    def __init__(self, data, at=0):
        self.data, self.at = data, at

    def take(self, fmt):
        values = struct.unpack_from("<" + fmt, self.data, self.at)
        self.at += struct.calcsize("<" + fmt)
        return values if len(values) > 1 else values[0]

    def text(self):
        end = self.at
        while self.data[end:end + 2] != b"\0\0":
            end += 2
        value = self.data[self.at:end].decode("utf-16-le")
        self.at = end + 2
        return value

    def name(self):  # a string, or an ordinal after 0xFFFF
        if struct.unpack_from("<H", self.data, self.at)[0] == 0xFFFF:
            self.at += 2
            return self.take("H")
        return self.text()

    def align(self):
        self.at = (self.at + 3) & ~3


def find_dialog(data, number):
    at = 0
    while at < len(data):
        size, header = struct.unpack_from("<II", data, at)
        entry = Reader(data, at + 8)
        kind, name = entry.name(), entry.name()
        if kind == 5 and name == number:  # RT_DIALOG
            return data[at + header:at + header + size]
        at = (at + header + size + 3) & ~3
    sys.exit(f"no dialog {number} in the resource file")


def parse(template):
    r = Reader(template)
    got = {"version": r.take("HH"), "help": r.take("I"), "exstyle": r.take("I"),
           "style": r.take("I")}
    count = r.take("H")
    got["rect"] = r.take("hhhh")
    got["menu"], got["class"], got["title"] = r.name(), r.name(), r.name()
    size, weight, italic, charset = r.take("HHBB")
    got["font"] = (size, weight, italic, charset, r.text())
    got["items"] = []
    for _ in range(count):
        r.align()
        help_id, exstyle, style = r.take("III")
        rect = r.take("hhhh")
        ident = r.take("I")
        kind, title = r.name(), r.name()
        got["items"].append((help_id, exstyle, style, rect, ident, kind, title, r.take("H")))
    return got


def main():
    got = parse(find_dialog(open(sys.argv[1], "rb").read(), 101))
    for i, item in enumerate(EXPECTED["items"]):
        if i < len(got["items"]) and got["items"][i] != item:
            sys.exit(f"template item {i}: {got['items'][i]!r}, expected {item!r}")
    for key, want in EXPECTED.items():
        if got[key] != want:
            show = (lambda v: hex(v)) if isinstance(want, int) else repr
            sys.exit(f"template {key}: {show(got[key])}, expected {show(want)}")
    print("template 101 as expected")


main()
