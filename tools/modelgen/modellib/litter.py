"""Litter on the café floor and the broom that sweeps it. Each piece is centred where the
primitive it replaces was (its child object's position), resting on the floor below."""
from .shapes import box, ico, prism, transform
from .vmath import rot_y, rot_z


def garbage_bag(col="#263238"):
    """A tied bin bag, 0.45 across, centred 0.22 above the floor."""
    out = ico((0, -0.02, 0), 0.22, col, squash=(1.0, 0.9, 0.95), jitter=0.1, seed=5)
    out += prism(5, 0.06, 0.03, 0.15, 0.23, col, caps=(None, "#37474f"))
    out += prism(5, 0.04, 0.07, 0.23, 0.27, "#37474f", caps=(None, "#455a64"))
    return out


def drink_can(col="#e53935"):
    """A drinks can lying on its side along x, on the floor 0.09 below its origin."""
    can = prism(8, 0.07, 0.07, -0.12, 0.12, col, caps=("#b0bec5", "#b0bec5"))
    can += prism(8, 0.071, 0.071, -0.02, 0.04, "#fafafa", caps=(None, None))
    return transform(can, rot_z(90), (0, -0.02, 0))


def bottle(col="#43a047"):
    """A glass bottle lying on its side along x, on the floor 0.09 below its origin."""
    b = prism(6, 0.06, 0.06, -0.14, 0.06, col, caps=(col, None))
    b += prism(6, 0.06, 0.025, 0.06, 0.11, col, caps=(None, None))
    b += prism(6, 0.025, 0.025, 0.11, 0.17, col, caps=(None, "#fbc02d"))
    b += prism(6, 0.061, 0.061, -0.08, 0.0, "#fafafa", caps=(None, None))
    return transform(b, rot_z(90), (0, -0.03, 0))


def crumpled_paper(col="#f5f5f5"):
    """A ball of crumpled paper about 0.24 across, centred 0.1 above the floor."""
    return (ico((0, 0, 0), 0.11, col, squash=(1.0, 0.8, 0.95), jitter=0.22, seed=11) +
            transform(ico((0, 0, 0), 0.06, "#e0e0e0", jitter=0.25, seed=3), rot_y(30),
                      (0.09, -0.04, 0.05)))


def broom(handle="#a1887f", bristles="#fbc02d"):
    """A broom standing on its bristles: the origin under them, the handle up +y."""
    out = box((0, 0.12, 0), (0.38, 0.18, 0.12), bristles, top=(1.0, 1.0))
    out += box((0, 0.02, 0), (0.4, 0.04, 0.14), "#f9a825", top=(0.95, 0.86),
               over={"bottom": "#f57f17"})
    out += box((0, 0.25, 0), (0.4, 0.08, 0.13), "#c62828")
    out += prism(6, 0.022, 0.02, 0.29, 1.5, handle, caps=(None, "#5d4037"))
    return out

