#!/usr/bin/python3
"""Reads an .xlsx (openpyxl) or .xls (xlrd) workbook and prints what it holds as JSON, so the
export tests check the files with readers that share no code with the writers.

Usage: read_workbook.py FILE [HEAD [TAIL]]
Only the first HEAD and last TAIL rows of each sheet are listed (all rows without HEAD).
Each cell is {"t": "empty"|"text"|"number"|"date"|"bool"|"error", "v": value, "f": number format,
"bold": bool, "fill": "RRGGBB" or null}; dates are ISO texts. An .xlsx sheet also lists its charts:
{"type": "bar", "title": text, "series": [{"name": ref, "categories": ref, "values": ref}]}.
"""
import datetime
import json
import sys


def pick(count, head, tail):
    if head is None or head + tail >= count:
        return list(range(count))
    return list(range(head)) + list(range(count - tail, count))


def chart_text(title):
    if title is None or title.tx is None or title.tx.rich is None:
        return None
    return "".join(run.t for p in title.tx.rich.p for run in (p.r or []))


def chart_ref(data):
    if data is None:
        return None
    for ref in (getattr(data, "strRef", None), getattr(data, "numRef", None)):
        if ref is not None:
            return ref.f
    return None


def read_charts(ws):
    charts = []
    for chart in ws._charts:
        series = [{"name": chart_ref(s.tx), "categories": chart_ref(s.cat), "values": chart_ref(s.val)}
                  for s in chart.series]
        charts.append({"type": chart.tagname.replace("Chart", ""), "title": chart_text(chart.title),
                       "series": series})
    return charts


def read_xlsx(path, head, tail):
    import openpyxl

    book = openpyxl.load_workbook(path)
    sheets = []
    for ws in book.worksheets:
        # Checked before any ws.cell() call, which would create the cell it asks for.
        empty = not ws._cells
        nrows = 0 if empty else ws.max_row
        ncols = 0 if empty else ws.max_column
        rows = []
        for r in pick(nrows, head, tail):
            row = []
            for c in range(ncols):
                cell = ws.cell(r + 1, c + 1)
                v = cell.value
                if v is None:
                    t = "empty"
                elif isinstance(v, bool):
                    t = "bool"
                elif isinstance(v, (int, float)):
                    t = "number"
                elif isinstance(v, (datetime.datetime, datetime.date)):
                    t, v = "date", v.isoformat()
                elif cell.data_type == "e":
                    t = "error"
                else:
                    t = "text"
                fill = None
                if cell.fill is not None and cell.fill.fill_type == "solid":
                    fill = str(cell.fill.fgColor.rgb)[-6:].upper()
                row.append({"t": t, "v": v, "f": cell.number_format, "bold": bool(cell.font.b), "fill": fill})
            rows.append({"index": r, "cells": row})
        widths = []
        for c in range(ncols):
            letter = openpyxl.utils.get_column_letter(c + 1)
            dim = ws.column_dimensions.get(letter)
            widths.append(dim.width if dim is not None else None)
        merged = sorted([m.min_row - 1, m.max_row - 1, m.min_col - 1, m.max_col - 1] for m in ws.merged_cells.ranges)
        frozen = 0
        if ws.freeze_panes:
            frozen = openpyxl.utils.cell.coordinate_to_tuple(ws.freeze_panes)[0] - 1
        sheets.append({"name": ws.title, "nrows": nrows, "ncols": ncols, "rows": rows, "merged": merged,
                       "widths": widths, "frozen": frozen, "charts": read_charts(ws)})
    return {"format": "xlsx", "sheets": sheets}


def read_xls(path, head, tail):
    import xlrd

    book = xlrd.open_workbook(path, formatting_info=True)
    kinds = {xlrd.XL_CELL_EMPTY: "empty", xlrd.XL_CELL_BLANK: "empty", xlrd.XL_CELL_TEXT: "text",
             xlrd.XL_CELL_NUMBER: "number", xlrd.XL_CELL_DATE: "date", xlrd.XL_CELL_BOOLEAN: "bool",
             xlrd.XL_CELL_ERROR: "error"}
    sheets = []
    for sh in book.sheets():
        rows = []
        for r in pick(sh.nrows, head, tail):
            row = []
            for c in range(sh.ncols):
                cell = sh.cell(r, c)
                t = kinds[cell.ctype]
                v = cell.value
                if t == "date":
                    v = xlrd.xldate.xldate_as_datetime(v, book.datemode).isoformat()
                elif t == "bool":
                    v = bool(v)
                elif t == "empty":
                    v = None
                xf = book.xf_list[cell.xf_index]
                fmt = book.format_map[xf.format_key].format_str
                fill = None
                if xf.background.fill_pattern == 1:
                    rgb = book.colour_map.get(xf.background.pattern_colour_index)
                    fill = "%02X%02X%02X" % rgb if rgb else None
                row.append({"t": t, "v": v, "f": fmt, "bold": bool(book.font_list[xf.font_index].bold),
                            "fill": fill})
            rows.append({"index": r, "cells": row})
        widths = []
        for c in range(sh.ncols):
            info = sh.colinfo_map.get(c)
            widths.append(info.width / 256.0 if info else None)
        merged = sorted([rlo, rhi - 1, clo, chi - 1] for rlo, rhi, clo, chi in sh.merged_cells)
        frozen = sh.horz_split_pos if sh.panes_are_frozen else 0
        sheets.append({"name": sh.name, "nrows": sh.nrows, "ncols": sh.ncols, "rows": rows, "merged": merged,
                       "widths": widths, "frozen": frozen})
    return {"format": "xls", "sheets": sheets}


def main():
    path = sys.argv[1]
    head = int(sys.argv[2]) if len(sys.argv) > 2 else None
    tail = int(sys.argv[3]) if len(sys.argv) > 3 else 0
    with open(path, "rb") as f:
        magic = f.read(4)
    reader = read_xlsx if magic == b"PK\x03\x04" else read_xls
    json.dump(reader(path, head, tail), sys.stdout, ensure_ascii=False)


main()
