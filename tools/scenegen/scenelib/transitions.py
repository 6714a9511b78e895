"""The door zones that take the player into and out of the buildings, and the bobbing
location markers.

Door zones. Each building's doorway is found from the building as town.py builds it (the
lintel over the doorway and the floor behind it), so the zones follow the buildings when the
layout changes. At every doorway:
  - the entry zone stands just outside, with its NewPlayerPos a few steps inside, facing in;
  - the exit zone stands just inside, with its NewPlayerPos a few steps out, facing away.
Both points stand clear of both zones: the player's capsule comes back into the physics
world at the point when the fade ends, and a point inside a zone would send them on through
that zone as well.

The office has an entry zone and no exit zone. Walking out through its open doorway would
cross the entry zone again and lead straight back in, so that zone is switched on only by
level 0 (data/levels.json lists it), whose deal takes the player out to the café. In the
other levels the office is a room one walks into and out of like any other.

Markers. A marker's component moves one local coordinate between where it was placed and an
absolute end value (CafeMarker: x to 12; CarMarker: y to 4; Markers: y to 1). So that a pin
bobs over its place instead of travelling across the town, bobbing_marker() puts the pin on a
child placed SWING short of the end value, under an anchor that keeps the marker's name, so
the pin's middle height is the point given.
"""
from .core import box, comp, obj
from .town import DOOR_W, FLOOR_TOP, WALL

# Building object under "Town" -> (entry zone component, exit zone component or None).
BUILDINGS = {
    "ComputerShop": ("GoToComputerShop", "GetOutOfComputerShop"),
    "LogoShop": ("GoToDesignLogoShop", "GetOutOfDesignLogoShop"),
    "Home": ("GoToHome", "GetOutOfHome"),
    "Office": ("GoToOffice", None),
    "PawnShop": ("GoToPawnShop", "GetOutOfPawnShop"),
}
SWITCHED_ON_BY_LEVEL = {"Office"}  # entry zones that a level switches on (see above)

ZONE_SIZE = (DOOR_W + 0.8, 2.5, 1.2)  # across the doorway, height, depth
ZONE_GAP = 0.2      # between a zone and the wall's face
POINT_INSIDE = 3.5  # from the wall's outer face to the point inside
POINT_OUTSIDE = 3.0  # from the wall's outer face to the point outside

MARKERS = {"Markers": (1, 1.0), "CafeMarker": (0, 12.0), "CarMarker": (1, 4.0)}
SWING = 0.6  # how far a pin travels each way


def _child(node, name):
    for c in node.get("children", []):
        if c.get("name") == name:
            return c
    raise SystemExit("scenegen: no object %r under %r" % (name, node.get("name")))


def doorway(building):
    """(door centre x, the wall's outer face z, inward direction along z: +1 or -1)."""
    lintel = _child(_child(building, "Walls"), "Lintel")
    floor = _child(building, "Floor")
    x, _, wall_z = lintel["position"]
    inward = 1 if floor["position"][2] > wall_z else -1
    return x, wall_z - inward * WALL / 2, inward


def _zone(name, kind, center, point_path, active=True):
    return obj(name, pos=center, active=active, comps=[
        box(ZONE_SIZE, trigger=True), comp(kind, NewPlayerPos=point_path)])


def _facing(direction):
    return (0, 0, 0) if direction > 0 else (0, 180, 0)


def door_zones(town):
    """The "DoorZones" group: every building's zones and the points they lead to."""
    children = []
    for building, (entry, exit_) in BUILDINGS.items():
        x, face, inward = doorway(_child(town, building))
        y = ZONE_SIZE[1] / 2
        depth = ZONE_GAP + ZONE_SIZE[2] / 2
        children.append(_zone(building + "Entry", entry, (x, y, face - inward * depth),
                              "DoorZones/%sInside" % building,
                              active=building not in SWITCHED_ON_BY_LEVEL))
        inside = (x, FLOOR_TOP, face + inward * POINT_INSIDE)
        children.append(obj(building + "Inside", pos=inside, rot=_facing(inward)))
        if exit_:
            children.append(_zone(building + "Exit", exit_,
                                  (x, y, face + inward * (WALL + depth)),
                                  "DoorZones/%sOutside" % building))
            outside = (x, 0, face - inward * POINT_OUTSIDE)
            children.append(obj(building + "Outside", pos=outside, rot=_facing(-inward)))
    return obj("DoorZones", children=children)


def bobbing_marker(name, pos, kind, children, active=False):
    """A marker whose pin bobs around `pos` (see the module's note)."""
    axis, end = MARKERS[kind]
    local = [0.0, 0.0, 0.0]
    local[axis] = end - SWING
    anchor = list(pos)
    anchor[axis] -= end - SWING / 2
    return obj(name, pos=anchor, active=active, children=[
        obj("Bob", pos=local, comps=[comp(kind)], children=children)])
