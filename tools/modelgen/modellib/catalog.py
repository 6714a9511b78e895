"""Every model the game uses, by file name (without .glb). Sizes are those of the scene
objects each model stands for (see tools/scenegen), so that a model fills the place of the
block or primitive it replaces."""
from . import cars, fixtures, furniture as fu, litter, people, street
from .model import static
from .place import block_model, built_size, placed
from .people import Look

# The walk-in customers, one look each; their shirts are the colours the scene used to tint
# the customers with.
CUSTOMERS = [
    Look("#26a69a", pants="#3949ab", skin="#e0ac69", hair="#4e342e"),
    Look("#ef5350", pants="#37474f", skin="#f1c27d", hair="#212121", hair_style="long",
         legwear="skirt", height=1.66, breadth=0.9, shoes="#b71c1c"),
    Look("#5c6bc0", pants="#37474f", skin="#8d5524", hair="#1b1b1b", height=1.86, breadth=0.96),
    Look("#ffa726", pants="#546e7a", skin="#ffdbac", hair="#8d6e63", belly=0.08, breadth=1.12,
         legwear="shorts", hat="#1e88e5", shoes="#fafafa"),
    Look("#8d6e63", pants="#5d4037", skin="#f1c27d", hair="#bdbdbd", sleeves="long",
         extras=("glasses",), height=1.72, belly=0.04),
    Look("#ab47bc", pants="#212121", skin="#c68642", hair="#3e2723", hair_style="bun",
         height=1.68, breadth=0.9),
    Look("#66bb6a", pants="#455a64", skin="#e0ac69", hair="#6d4c41", height=1.6, breadth=0.92,
         legwear="shorts", hat="#e53935", shoes="#fafafa"),
    Look("#29b6f6", pants="#3949ab", skin="#ffdbac", hair="#fbc02d", hair_style="ponytail",
         height=1.7, breadth=0.9),
    Look("#ec407a", pants="#4a148c", skin="#a0674b", hair="#212121", hair_style="long",
         legwear="skirt", height=1.64, breadth=0.88),
    Look("#78909c", pants="#263238", skin="#c68642", hair="#3e2723", sleeves="long",
         extras=("beard",), height=1.8, breadth=1.05),
]

# The people the player talks to.
KEEPERS = {
    "dealer": Look("#fafafa", pants="#263238", skin="#f1c27d", hair="#212121", jacket="#37474f",
                   tie="#c62828", sleeves="long", extras=("glasses",), shoes="#212121",
                   height=1.8, belly=0.05),
    "shop_keeper": Look("#1565c0", pants="#37474f", skin="#c68642", hair="#212121",
                        extras=("lanyard",), hat="#0d47a1"),
    "designer": Look("#8e24aa", pants="#212121", skin="#ffdbac", hair="#d84315",
                     hair_style="bun", extras=("glasses", "beret"), hat="#212121", height=1.68,
                     breadth=0.9),
    "artist": Look("#795548", pants="#455a64", skin="#e0ac69", hair="#5d4037",
                   hair_style="long", extras=("beard",), sleeves="long"),
    "painter": Look("#fafafa", pants="#ef6c00", skin="#8d5524", hair="#212121",
                    extras=("overalls",), hat="#fafafa", shoes="#5d4037", belly=0.03),
}


def _block(name, builder, size, front="-z", **kw):
    return static(name, block_model(builder, size, front, **kw))


def _centred(name, builder, size, front="-z", **kw):
    """A model built centred on its block (screens, small devices)."""
    return static(name, placed(builder(built_size(size, front), **kw), front))


def _all():
    out = [cars.hatchback(), cars.sedan(), cars.sports()]
    out += [people.person("person_%02d" % (i + 1), look) for i, look in enumerate(CUSTOMERS)]
    out += [people.person(name, look) for name, look in KEEPERS.items()]
    out += [
        # The café's PCs, consoles and cameras (parts of the buyable items).
        _centred("pc_monitor", fu.monitor, (0.75, 0.44, 0.04)),
        _centred("pc_tower", fu.pc_tower, (0.2, 0.48, 0.42)),
        _centred("keyboard", fu.keyboard, (0.5, 0.03, 0.17)),
        _block("pc_desk", fu.gaming_desk, (0.8, 0.75, 1.6), "+x"),
        _block("gaming_chair", fu.gaming_chair, (0.55, 0.5, 0.55), "-x"),
        _centred("tv", fu.tv, (1.25, 0.72, 0.06)),
        _centred("console", fu.console_box, (0.4, 0.1, 0.3)),
        _centred("gamepad", fu.gamepad, (0.18, 0.05, 0.11)),
        _block("tv_stand", fu.tv_stand, (0.6, 0.6, 1.5), "-x"),
        _centred("cctv_body", fixtures.cctv_body, (0.18, 0.16, 0.34)),
        _centred("cctv_lens", fixtures.cctv_lens, (0.11, 0.03, 0.11)),
        _centred("cctv_mount", fixtures.cctv_mount, (0.08, 0.2, 0.08)),
        _centred("monitor_wide", fu.monitor, (0.9, 0.52, 0.04), scene=fu.DESKTOP_SCREEN, stand=0),
        _block("monitor_stand", fu.monitor_stand, (0.12, 0.2, 0.12)),
        _block("desk_owner", fu.desk, (2.6, 0.75, 0.8)),
        # The café's furniture.
        _block("snack_counter", fu.counter, (3.2, 1.1, 0.7), col="#4e342e", top_col="#8d6e63",
               snacks=True),
        _block("fridge", fu.fridge, (0.6, 1.8, 0.6)),
        static("bar_stool", placed(fu.stool((0.4, 0.35, 0.4)), centre_height=0.7)),
        _block("plant", fu.plant, (0.55, 1.2, 0.55)),
        _block("pallet", fu.pallet, (1.4, 0.16, 1.2)),
        _block("box_large", fu.cardboard_box, (0.6, 0.6, 0.6)),
        _block("box_small", fu.cardboard_box, (0.5, 0.5, 0.5)),
        _block("paint_bucket", fu.paint_bucket, (0.3, 0.4, 0.3)),
        _block("ladder", fu.ladder, (0.5, 2.4, 0.1)),
        static("cafe_door", fixtures.door(2.6, 2.45)),
        static("window", fixtures.window()),
    ]
    bags = ("#7e57c2", "#26a69a", "#ef6c00", "#ec407a", "#5c6bc0")
    out += [_block("bean_bag_%d" % (i + 1), fu.bean_bag, (0.9, 0.6, 0.9), col=c)
            for i, c in enumerate(bags)]
    out += [
        # The home, the office and the shops.
        _block("bed", fu.bed, (2.0, 0.6, 2.6)),
        _block("pillow", fu.pillow, (1.6, 0.2, 0.5)),
        _block("sofa", fu.sofa, (1.0, 0.8, 2.6), "-x"),
        _block("table", fu.table, (1.6, 0.75, 1.0)),
        _centred("tv_wall", fu.tv, (0.1, 0.8, 1.4), "-x", scene=fu.NEWS_SCREEN, foot=0),
        _block("desk_dealer", fu.desk, (2.4, 0.78, 0.9)),
        _block("filing_cabinet", fu.filing_cabinet, (0.8, 1.4, 0.6), "+z"),
        _block("bookshelf", fu.bookshelf, (0.5, 2.0, 3.0), "-x"),
        _block("visitor_chair", fu.chair, (0.6, 0.5, 0.6)),
        _centred("desk_lamp", fixtures.desk_lamp, (0.06, 0.4, 0.06)),
        _block("counter_computer_shop", fu.counter, (3.6, 1.0, 0.8), col="#1565c0"),
        # Its third board carries the display PCs, which stand 0.25 below the shelf's top.
        _block("shop_shelf", fu.shelf_unit, (0.8, 1.2, 9.0), "+x", boards=(0.1, 0.5, 0.85, 1.2)),
        _centred("display_pc", fu.pc_tower, (0.5, 0.5, 0.25), "+x", light="#00e5ff"),
        _block("drawing_desk", fu.drawing_desk, (2.6, 0.8, 1.0)),
        _block("easel", fu.easel, (0.1, 2.0, 1.4), "+x"),
        _block("counter_pawn_shop", fu.counter, (3.0, 1.0, 0.8), "+z", col="#6d4c41",
               showcase=True, register=True),
        _centred("wall_clock", fu.wall_clock, (0.05, 0.6, 0.6), "-x"),
        # The street.
        static("street_lamp", street.street_lamp()),
        static("tree_round", street.tree_round()),
        static("tree_pine", street.tree_pine(1.15)),
        static("bench", street.bench()),
        static("kerb", street.kerb()),
        static("fence", street.fence()),
        static("garden_wall", street.wall_segment()),
        # Litter and the broom.
        static("garbage_bag", litter.garbage_bag()),
        static("garbage_can", litter.drink_can()),
        static("garbage_bottle", litter.bottle()),
        static("garbage_paper", litter.crumpled_paper()),
        static("broom", litter.broom()),
    ]
    return out


def models():
    """{file name: Model}, in a fixed order."""
    out = {}
    for m in _all():
        if m.name in out:
            raise ValueError("two models named " + m.name)
        out[m.name] = m
    return out
