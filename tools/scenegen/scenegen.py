#!/usr/bin/env python3
"""Writes the gameplay scene (assets/scenes/GamePlay.json) and its prefabs (assets/prefabs/)
from the town layout in scenelib/ and the authored numbers and texts in data/.

    tools/scenegen/scenegen.py            write the files
    tools/scenegen/scenegen.py --check    compare with the files on disk; exit 1 if stale

Components whose types the source tree does not register yet are left out of the files
(and named on standard error), so the scene always loads in the tree it was made in.
"""
import argparse
import copy
import json
import os
import sys

sys.dont_write_bytecode = True  # keep the source tree clean
sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))

from scenelib import prefabs  # noqa: E402
from scenelib.cafe import cafe, garbage, litter_problems  # noqa: E402
from scenelib.core import (ASSETS, drop_unregistered, load_data, obj, prefab_text,  # noqa: E402
                           registered_types, scene_text, snap_world_colors)
from scenelib.gameplay import cut_cameras, systems, world_cameras  # noqa: E402
from scenelib.hud import canvases  # noqa: E402
from scenelib.people import customers, player, waypoints  # noqa: E402
from scenelib.places import (cars, computer_shop, home, logo_shop, office, parking,  # noqa: E402
                             pawn_shop)
from scenelib.town import edge_fences, ground_and_streets, street_props, town_edge  # noqa: E402
from scenelib.transitions import door_zones  # noqa: E402

SURFACE_LISTS = {"Cafe_Floor": "FloorTexture", "Cafe_Ceiling": "CeilingTexture",
                 "Cafe_InnerWall": "InnerWallTexture", "Cafe_BoundaryWall": "BoundaryWallTexture"}


def starting_textures(shop):
    """Each surface shows the first texture of its list in the starting record."""
    with open(os.path.join(ASSETS, "data", "GameData.json"), encoding="utf-8") as f:
        record = json.load(f)
    starts = {}
    for s in shop["surfaces"]:
        first = record[SURFACE_LISTS[s["object"]]][0]
        if first != s["start"]:
            sys.exit("scenegen: data/shop.json starts %s with %s, the record with %s"
                     % (s["object"], s["start"], first))
        starts[s["object"]] = first
    return starts


# The cleaning level is won from the 24th piece swept (the level director's garbage check).
LITTER_GOAL = 24


def fill_texts(levels):
    """Puts the number of garbage pieces where a level's text says '{litter}'."""
    pieces = len(garbage()["children"])
    if pieces < LITTER_GOAL:
        sys.exit("scenegen: the cleaning level needs %d garbage pieces, the café has %d"
                 % (LITTER_GOAL, pieces))
    for lv in levels:
        for key in ("objective", "endText"):
            lv[key] = lv[key].replace("{litter}", str(pieces))


def check_data(levels, shop):
    if len(levels) != 10:
        sys.exit("scenegen: the level table needs levels 0 to 9, data/levels.json has %d"
                 % len(levels))
    if len(levels[0]["toActive"]) < 5 or not levels[3]["toActive"]:
        sys.exit("scenegen: level 0 needs at least five objects to switch on, level 3 one")
    for i, lv in enumerate(levels):
        if i <= 7 and "time" not in lv:
            sys.exit("scenegen: level %d needs a time limit" % i)
    for s in shop["surfaces"]:
        for name, _, _ in s["textures"]:
            path = os.path.join(ASSETS, "textures", "MyTexture", s["object"], name + ".png")
            if not os.path.exists(path):
                sys.exit("scenegen: no texture file %s (run cafe-texgen)" % path)


def scene_objects(levels, shop):
    town = obj("Town", children=ground_and_streets() + [
        cafe(starting_textures(shop)), home(), office(), computer_shop(), logo_shop(),
        pawn_shop(), parking()] + street_props() + [town_edge(), edge_fences()])
    return ([town, door_zones(town), garbage(), waypoints(), customers(), cars(), player()] +
            world_cameras() + [cut_cameras(levels)] + systems(levels) + canvases(shop))


def outputs():
    levels = load_data("levels.json")["levels"]
    shop = load_data("shop.json")
    check_data(levels, shop)
    fill_texts(levels)
    known = registered_types()
    dropped = set()
    files = {}
    objects = copy.deepcopy(scene_objects(levels, shop))
    problems = litter_problems(objects)
    if problems:
        sys.exit("scenegen: the litter is misplaced:\n  " + "\n  ".join(problems))
    drop_unregistered(objects, known, dropped)
    snap_world_colors(objects)
    files["scenes/GamePlay.json"] = scene_text(
        objects, "The gameplay scene: the town, the café, the level table and the HUD.")
    for name, (make, comment) in prefabs.ALL.items():
        o = make()
        drop_unregistered(o, known, dropped)
        snap_world_colors(o)
        files["prefabs/%s.json" % name] = prefab_text(o, comment)
    return files, dropped


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--check", action="store_true", help="only compare with the files on disk")
    args = ap.parse_args()
    files, dropped = outputs()
    if dropped:
        print("scenegen: left out (not registered in this tree yet): " +
              ", ".join(sorted(dropped)), file=sys.stderr)
    stale = []
    for rel, text in files.items():
        path = os.path.join(ASSETS, rel)
        old = None
        if os.path.exists(path):
            with open(path, encoding="utf-8") as f:
                old = f.read()
        if old == text:
            continue
        if args.check:
            stale.append(rel)
            continue
        os.makedirs(os.path.dirname(path), exist_ok=True)
        with open(path, "w", encoding="utf-8") as f:
            f.write(text)
        print("scenegen: wrote assets/" + rel)
    if stale:
        print("scenegen: out of date (run tools/scenegen/scenegen.py): " + ", ".join(stale),
              file=sys.stderr)
        return 1
    return 0


if __name__ == "__main__":
    sys.exit(main())
