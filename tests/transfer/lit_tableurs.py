"""Reads table files as a notebook user would and prints what pandas found, as JSON.

Each argument is path|kind|separator|decimal|header rows; kind is csv (any delimited text) or
xlsx. For each file: the first-level column names, the column types and the data rows (numbers,
null for an empty cell, {"texte": ...} for a text cell).
"""
import json
import math
import sys

import pandas as pd


def cellule(v):
    if isinstance(v, str):
        return {"texte": v}
    if v is None:
        return None
    try:
        x = float(v)
    except (TypeError, ValueError):
        return {"texte": str(v)}
    return None if math.isnan(x) else x


def main():
    resultat = {}
    for argument in sys.argv[1:]:
        chemin, genre, separateur, decimal, entete = argument.split("|")
        lignes = list(range(int(entete)))
        try:
            if genre == "xlsx":
                table = pd.read_excel(chemin, sheet_name=0, header=lignes)
            else:
                table = pd.read_csv(chemin, sep=separateur, decimal=decimal, header=lignes, encoding="utf-8")
        except Exception as e:  # reported to the test, which names the file
            resultat[chemin] = {"erreur": f"{type(e).__name__}: {e}"}
            continue
        resultat[chemin] = {
            "noms": [str(c[0] if isinstance(c, tuple) else c) for c in table.columns],
            "types": [str(t) for t in table.dtypes],
            "lignes": [[cellule(v) for v in ligne] for ligne in table.itertuples(index=False)],
        }
    json.dump(resultat, sys.stdout)


if __name__ == "__main__":
    main()
