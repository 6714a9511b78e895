"""The town: ground, roads and pavements, the buildings with their interiors, street props.

Coordinates: y is up, the ground is at y = 0, x runs east, z runs north. Main Street runs
east-west along z = 0, the cross street north-south along x = 0. The café is north-east of
the crossroads, the home and the parking lot south-east, the computer and logo shops
north-west, the office and the pawn shop south-west.
"""
from .core import box, comp, mesh, obj, vec
from .models import drawn_by, model, unrendered

WALL = 0.3          # wall thickness
FLOOR_TOP = 0.05    # floors are slabs from 0 to this height
DOOR_W = 2.2        # open doorways of the shops, home and office
DOOR_H = 2.7

TEX = "textures/world/"


def slab(name, cx, cz, sx, sz, col, texture=None, tiling=None, walkable=True, top=FLOOR_TOP):
    """A floor slab with its top at `top`; walkable slabs are marked for the nav mesh."""
    comps = [mesh("cube", col, texture, tiling), box()]
    if walkable:
        comps.append(comp("NavMeshSurface", includeChildren=False))
    return obj(name, pos=(cx, top / 2, cz), scale=(sx, top, sz), comps=comps)


def block(name, center, size, col, texture=None, tiling=None, collider=True, layer=None,
          tag=None, active=True, unlit=False):
    comps = [mesh("cube", col, texture, tiling, unlit)]
    if collider:
        comps.append(box())
    return obj(name, pos=center, scale=size, comps=comps, layer=layer, tag=tag, active=active)


def quad(name, center, size, texture, rot=(0, 0, 0), col="#ffffff", unlit=True, active=True):
    """A picture facing -z (turned by `rot`), seen from the front only."""
    return obj(name, pos=center, rot=rot, scale=(size[0], size[1], 1),
               comps=[mesh("quad", col, texture, unlit=unlit)], active=active)


def facing(side):
    """Rotation of a picture on a facade: south facades face -z, north ones +z."""
    return {"south": (0, 0, 0), "north": (0, 180, 0), "east": (0, 270, 0),
            "west": (0, 90, 0)}[side]


def marker(name, pos, col="#ffd54f", active=False, kind="Markers"):
    """A location marker: a pin that bobs over a place the level sends the player to
    (`kind` is its marker component; see transitions.py)."""
    from .transitions import bobbing_marker  # it builds on this module's sizes
    return bobbing_marker(name, pos, kind, active=active, children=[
        obj("Pin", pos=(0, 0.6, 0), scale=(0.7, 0.7, 0.7),
            comps=[mesh("sphere", col, unlit=True)]),
        obj("Tip", pos=(0, 0, 0), rot=(180, 0, 0), scale=(0.25, 0.45, 0.25),
            comps=[mesh("cylinder", col, unlit=True)]),
    ])


def building(name, x0, x1, z0, z1, height, wall_col, door_side, door_cx, floor_col,
             sign=None, door_w=DOOR_W, door_h=DOOR_H, interior=(), windows=(), extra=()):
    """A room with four walls, an open doorway in the `door_side` wall, a floor and a roof.

    Windows are pictures on the door's facade at the given x positions.
    """
    t = WALL
    cx, cz = (x0 + x1) / 2, (z0 + z1) / 2
    w, d = x1 - x0, z1 - z0
    door_z = z0 if door_side == "south" else z1
    wall_z = door_z + t / 2 if door_side == "south" else door_z - t / 2
    back_z = z1 - t / 2 if door_side == "south" else z0 + t / 2
    left, right = door_cx - door_w / 2, door_cx + door_w / 2
    walls = [
        block("WallWest", (x0 + t / 2, height / 2, cz), (t, height, d), wall_col),
        block("WallEast", (x1 - t / 2, height / 2, cz), (t, height, d), wall_col),
        block("WallBack", (cx, height / 2, back_z), (w - 2 * t, height, t), wall_col),
        block("WallFrontLeft", ((x0 + t + left) / 2, height / 2, wall_z),
              (left - x0 - t, height, t), wall_col),
        block("WallFrontRight", ((right + x1 - t) / 2, height / 2, wall_z),
              (x1 - t - right, height, t), wall_col),
        block("Lintel", (door_cx, (door_h + height) / 2, wall_z), (door_w, height - door_h, t),
              wall_col),
    ]
    out = -0.02 if door_side == "south" else 0.02
    rot = facing(door_side)
    children = [
        slab("Floor", cx, cz, w, d, floor_col),
        obj("Walls", children=walls),
        block("Roof", (cx, height + 0.15, cz), (w + 0.4, 0.3, d + 0.4), "#ffffff",
              TEX + "roof.png", (w / 4, d / 4), collider=False),
    ]
    if sign:
        children.append(quad("Sign", (door_cx, door_h + 0.65, door_z + out * 2), (4.4, 1.1),
                             TEX + "sign_" + sign + ".png", rot))
    for i, wx in enumerate(windows):
        children.append(drawn_by(quad("Window%d" % (i + 1), (wx, 1.7, door_z + out), (1.6, 1.5),
                                      TEX + "window.png", rot), "window"))
    children.append(obj("Interior", children=list(interior)))
    children.extend(extra)
    return obj(name, children=children)


def person_spot(x, z, yaw):
    return {"position": vec(x, 0, z), "rotation": vec(0, yaw, 0)}


def desk(name, center, size=(1.4, 0.75, 0.7), col="#8d6e63"):
    x, _, z = center
    return block(name, (x, size[1] / 2, z), size, col)


def ground_and_streets():
    """The grass, the two streets, their pavements and the crossings."""
    pave = TEX + "sidewalk.png"
    road = TEX + "road.png"
    items = [
        obj("Ground", pos=(0, -0.5, 0), scale=(170, 1, 130), layer="Ground",
            comps=[mesh("cube", "#ffffff", TEX + "grass.png", (34, 26)), box(),
                   comp("NavMeshSurface", includeChildren=False)]),
        # Roads are pictures on the ground (cars drive on the ground's collider). Main Street
        # is the cross street's picture turned a quarter, so its lines run east-west.
        # Tagged "Road": the pieces a driver plans routes on.
        obj("MainStreet", pos=(0, 0.01, 0), rot=(0, 90, 0), scale=(10, 0.02, 160), tag="Road",
            comps=[mesh("cube", "#ffffff", road, (1, 16))]),
        block("CrossStreet", (0, 0.012, 0), (10, 0.02, 120), "#ffffff", road, (1, 12),
              collider=False, tag="Road"),
    ]
    # Pavements: strips along both sides of both streets, cut at the crossroads.
    strips = []
    for side, z in (("North", 6.5), ("South", -6.5)):
        strips.append(block("Main%sWest" % side, (-42.5, 0.02, z), (75, 0.04, 3), "#ffffff",
                            pave, (25, 1), collider=False))
        strips.append(block("Main%sEast" % side, (42.5, 0.02, z), (75, 0.04, 3), "#ffffff",
                            pave, (25, 1), collider=False))
    for side, x in (("West", -6.5), ("East", 6.5)):
        strips.append(block("Cross%sNorth" % side, (x, 0.02, 34), (3, 0.04, 52), "#ffffff",
                            pave, (1, 17), collider=False))
        strips.append(block("Cross%sSouth" % side, (x, 0.02, -34), (3, 0.04, 52), "#ffffff",
                            pave, (1, 17), collider=False))
    stripes = []
    for i in range(6):
        off = -3.75 + i * 1.5
        stripes.append(block("ZebraEast%d" % i, (9, 0.025, off), (3, 0.01, 0.8), "#f5f5f5",
                             collider=False))
        stripes.append(block("ZebraWest%d" % i, (-9, 0.025, off), (3, 0.01, 0.8), "#f5f5f5",
                             collider=False))
    items.append(obj("Pavements", children=strips))
    items.append(obj("Crossings", children=stripes))
    items.append(kerbs())
    return items


# Where something crosses a pavement's street edge, the kerb stops: the zebra crossings
# (x 7.5 to 10.5 either side of the crossroads) and the parking lot's entry (x 36 to 56,
# south side). Main Street's kerbs run from the crossroads (|x| = 5) to the pavements' ends.
ZEBRA_GAP = (7.5, 10.5)
PARKING_GAP = (36, 56)
KERB_DEPTH = 0.3


def _runs(a, b, gaps):
    """The stretches of [a, b] outside the `gaps` (sorted, inside [a, b])."""
    out = []
    for g0, g1 in gaps:
        out.append((a, g0))
        a = g1
    out.append((a, b))
    return out


def kerbs():
    """Kerb stones along the street edge of every pavement: looks only (no collider, so
    walking, driving and the navigation mesh stay as they were), one model drawn as one
    instanced batch. Each stretch is one kerb scaled along its length."""
    d = KERB_DEPTH / 2
    items = []

    def kerb(name, cx, cz, length, yaw):
        items.append(obj(name, pos=(cx, 0, cz), rot=(0, yaw, 0), scale=(length, 1, 1),
                         comps=[model("kerb")]))

    # Main Street: the street side of the model (-z) looks at the road.
    for side, z, yaw in (("North", 5 + d, 0), ("South", -5 - d, 180)):
        for east in (False, True):
            gaps = [ZEBRA_GAP] + ([PARKING_GAP] if side == "South" and east else [])
            for i, (a, b) in enumerate(_runs(5, 80, gaps)):
                x = (a + b) / 2
                kerb("KerbMain%s%s%d" % (side, "East" if east else "West", i),
                     x if east else -x, z, b - a, yaw)
    # The cross street: from beyond Main Street's kerbs to the pavements' ends.
    for side, x, yaw in (("West", -5 - d, 270), ("East", 5 + d, 90)):
        for north in (True, False):
            a, b = 5 + KERB_DEPTH, 60
            z = (a + b) / 2
            kerb("KerbCross%s%s" % (side, "North" if north else "South"), x,
                 z if north else -z, b - a, yaw)
    return obj("Kerbs", children=items)


# The town's edge: a hedge all round, inside the grass, taller than a car and too thick to
# tunnel through at a car's top speed; where a street runs into it, a road-end barrier stands
# in front. Nothing walks or drives out.
EDGE_X, EDGE_Z = 81.5, 61.5   # the hedge's inner faces
HEDGE_T, HEDGE_H = 1.6, 2.6


def town_edge():
    t, h = HEDGE_T, HEDGE_H
    x, z = EDGE_X + t / 2, EDGE_Z + t / 2
    long_x, long_z = 2 * x + t, 2 * EDGE_Z
    hedges = [
        block("HedgeNorth", (0, h / 2, z), (long_x, h, t), "#2e7d32"),
        block("HedgeSouth", (0, h / 2, -z), (long_x, h, t), "#2e7d32"),
        block("HedgeEast", (x, h / 2, 0), (t, h, long_z), "#2e7d32"),
        block("HedgeWest", (-x, h / 2, 0), (t, h, long_z), "#2e7d32"),
    ]
    barriers = []
    # (name, centre, size): across each street's end, just inside the hedge.
    for name, cx, cz, sx, sz in (("BarrierEast", EDGE_X - 0.4, 0, 0.5, 10),
                                 ("BarrierWest", -EDGE_X + 0.4, 0, 0.5, 10),
                                 ("BarrierNorth", 0, EDGE_Z - 0.4, 10, 0.5),
                                 ("BarrierSouth", 0, -EDGE_Z + 0.4, 10, 0.5)):
        barriers.append(obj(name, children=[
            block("Rail", (cx, 0.6, cz), (sx, 1.2, sz), "#e53935"),
            block("Stripe", (cx, 0.75, cz), (sx + 0.02, 0.2, sz + 0.02), "#f5f5f5",
                  collider=False),
        ]))
    # The safety net below it all (game/world/keep_in_town.h).
    roads = ["Town/MainStreet", "Town/CrossStreet", "Town/Parking/Lot"]
    pavements = ["Town/Pavements/%s%s" % (street, part) for street, part in (
        ("MainNorth", "West"), ("MainNorth", "East"), ("MainSouth", "West"), ("MainSouth", "East"),
        ("CrossWest", "North"), ("CrossWest", "South"), ("CrossEast", "North"),
        ("CrossEast", "South"))]
    return obj("TownEdge", comps=[comp("KeepInTown", Roads=roads, Pavements=pavements)],
               children=hedges + barriers)


FENCE_PANEL = 2.0   # the model's length
FENCE_STRETCH = 2   # each panel stretched to twice that: half the pickets, half the triangles
# The streets and their pavements where they meet the edge (the barriers stand there).
STREET_GAP = (-8, 8)


def edge_fences():
    """A picket fence in front of the hedge wherever the grass runs up to the town's edge
    (not across the street ends, where the barriers stand). Looks only: the hedge behind it
    keeps the colliders, so nothing walks or drives differently. Panels of about 4 m, one
    model, drawn as one instanced batch."""
    inset = 0.1  # in front of the hedge's face, clear of it
    panels = []

    def run(prefix, a, b, place):
        n = max(1, int(round((b - a) / (FENCE_PANEL * FENCE_STRETCH))))
        step = (b - a) / n
        for i in range(n):
            pos, yaw = place(a + (i + 0.5) * step)
            panels.append(obj("%s%d" % (prefix, i), pos=pos, rot=(0, yaw, 0),
                              scale=(step / FENCE_PANEL, 1, 1), comps=[model("fence")]))

    # The fence's rails are on its +z side: turned so that they face the hedge.
    for side, z, yaw in (("North", EDGE_Z - inset, 0), ("South", -EDGE_Z + inset, 180)):
        for k, (a, b) in enumerate(_runs(-EDGE_X, EDGE_X, [STREET_GAP])):
            run("Fence%s%d_" % (side, k), a, b, lambda u, z=z, yaw=yaw: ((u, 0, z), yaw))
    for side, x, yaw in (("East", EDGE_X - inset, 90), ("West", -EDGE_X + inset, 270)):
        for k, (a, b) in enumerate(_runs(-EDGE_Z, EDGE_Z, [STREET_GAP])):
            run("Fence%s%d_" % (side, k), a, b, lambda u, x=x, yaw=yaw: ((x, 0, u), yaw))
    return obj("EdgeFences", children=panels)


def tree(name, x, z, s=1.0):
    """A tree drawn by its model (a broad-leaved one, or a pine where s is 1.15); the trunk
    keeps its collider."""
    return obj(name, pos=(x, 0, z), comps=[model("tree_round" if s == 1.0 else "tree_pine")],
               children=[unrendered(block("Trunk", (0, 1.2 * s, 0), (0.35 * s, 2.4 * s, 0.35 * s),
                                          "#6d4c41"))])


def lamp(name, x, z):
    """A street lamp: its post drawn by the model, its light a glowing ball."""
    return obj(name, pos=(x, 0, z), comps=[model("street_lamp")], children=[
        unrendered(block("Post", (0, 2, 0), (0.15, 4, 0.15), "#37474f")),
        obj("Light", pos=(0, 4.1, 0), scale=(0.45, 0.3, 0.45),
            comps=[mesh("sphere", "#fff59d", unlit=True)]),
    ])


def bench(name, x, z, yaw):
    """A bench drawn by its model; its seat and back keep their colliders."""
    return obj(name, pos=(x, 0, z), rot=(0, yaw, 0), comps=[model("bench")], children=[
        unrendered(block("Seat", (0, 0.45, 0), (1.8, 0.1, 0.5), "#a1887f")),
        unrendered(block("Back", (0, 0.8, 0.22), (1.8, 0.5, 0.08), "#a1887f")),
    ])


def street_props():
    """Trees, lamps and benches on the pavements, clear of doorways and the parking entry."""
    trees = [tree("TreeNorth%d" % i, x, 9.2) for i, x in
             enumerate((-72, -60, -33, -11, 40, 50, 62, 72))]
    trees += [tree("TreeSouth%d" % i, x, -9.2, 1.15) for i, x in
              enumerate((-72, -60, -33, -10.5, 31, 62, 72))]
    lamps = [lamp("LampNorth%d" % i, x, 8.4) for i, x in
             enumerate((-66, -40, -19, 16, 30, 46, 66))]
    lamps += [lamp("LampSouth%d" % i, x, -8.4) for i, x in
              enumerate((-66, -40, -16, 14, 30, 60))]
    benches = [bench("BenchCafe", 36.5, 8.6, 180), bench("BenchHome", 9.5, -8.6, 0)]
    return [obj("Trees", children=trees), obj("Lamps", children=lamps),
            obj("Benches", children=benches)]
