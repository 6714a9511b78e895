"""The player's walking character and the café's customers with their two loops."""
from .core import box, comp, obj, prefab
from .models import model, model_override

PLAYER_START = (19.0, 0.0, -7.5)   # on the pavement in front of the home, facing the café


def player():
    """The walking character: its first child is the head with the main camera, its second
    the broom it holds in the cleaning level (named "Broom", with a collider that sweeps)."""
    head = obj("CameraPivot", pos=(0, 1.6, 0), children=[
        obj("Main Camera", tag="MainCamera", comps=[
            comp("Camera", fieldOfView=65, nearClipPlane=0.1, farClipPlane=400, depth=0),
        ]),
    ])
    # The held broom faces where the head looks, its handle rising from the floor ahead into
    # the lower right of the view (where a level gaze still sees it), its bristles on the
    # floor in front, seen when looking down to sweep.
    held = obj("Broom", active=False, comps=[
        box((0.8, 0.7, 1.5), (0.25, 0.35, 0.45), trigger=True),
        comp("TurnWith", target="Player/CameraPivot")], children=[
            obj("Stick", pos=(0.2, 0.02, 1.5), rot=(-34.8, 0, 0), comps=[model("broom")]),
        ])
    return obj("Player", tag="Player", pos=PLAYER_START, rot=(0, 0, 0), active=False, comps=[
        comp("CharacterController", radius=0.35, height=1.8, center=[0, 0.9, 0],
             stepOffset=0.35),
        comp("FirstPersonController", walkSpeed=4.5),
    ], children=[head, held])


# The outdoor loop along both pavements of Main Street, and the loop through the café. Both
# have eight points, so a customer's one index means the same stretch on either loop.
OUTDOOR = [(36, 6.5), (22, 6.5), (4, 6.5), (-12, 6.5), (-12, -6.5), (4, -6.5), (22, -6.5),
           (36, -6.5)]
THROUGH_CAFE = [(36, 6.5), (26, 6.5), (20.1, 7.0), (20.1, 12.6), (15.5, 19.0), (21.5, 24.5),
                (25.5, 15.0), (20.1, 12.0)]


def waypoints():
    out = [obj("Out%d" % i, pos=(x, 0.0, z)) for i, (x, z) in enumerate(OUTDOOR)]
    inside = [obj("In%d" % i, pos=(x, 0.05 if 10 < z < 28 else 0.0, z))
              for i, (x, z) in enumerate(THROUGH_CAFE)]
    return obj("Waypoints", children=out + inside)


def customers(count=10):
    """Customers, each starting at its own point of the loops (so they spread out), each
    with a look of their own, and switched on by the level director in the business
    levels."""
    n = len(OUTDOOR)
    people = []
    for k in range(count):
        order = [(k + i) % n for i in range(n)]
        out = ["Waypoints/Out%d" % i for i in order]
        inside = ["Waypoints/In%d" % i for i in order]
        x, z = OUTDOOR[order[-1]]
        x += (k % 3 - 1) * 0.8
        people.append(prefab("prefabs/customer.json", name="Customer%d" % (k + 1),
                             pos=(x, 0, z), active=False,
                             override=model_override("Body", "person_%02d" % (k + 1)),
                             comps=[comp("CustomerWandering", waypoints=out,
                                         Inwaypoints=inside)]))
    return obj("Customers", children=people)


def customer_paths(count=10):
    return ["Customers/Customer%d" % (k + 1) for k in range(count)]
