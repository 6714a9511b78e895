"""Putting a built part where the scene wants it: sized like the block it replaces,
centred on that block's centre, and turned so that its front looks the right way."""
from .shapes import transform
from .vmath import rot_y

# Builders make things with their front toward -z, standing on y = 0, centred on x and z.
# The yaw that turns that front toward each side:
FRONT_YAW = {"-z": 0, "+z": 180, "-x": 90, "+x": 270}


def built_size(size, front):
    """The (width, height, depth) a builder gets for a block of world `size` whose front
    looks toward `front`: blocks facing ±x are as wide as they are deep in the world."""
    if front in ("-x", "+x"):
        return (size[2], size[1], size[0])
    return tuple(size)


def placed(faces, front="-z", centre_height=None):
    """Turns a part built facing -z toward `front`; with `centre_height`, lowers it by
    half that height so its origin is the block's centre rather than its foot."""
    yaw = FRONT_YAW[front]
    out = transform(faces, rot_y(yaw)) if yaw else faces
    if centre_height is not None:
        out = transform(out, None, (0.0, -centre_height / 2, 0.0))
    return out


def block_model(builder, size, front="-z", **kw):
    """A model for a block of world `size` (its origin at the block's centre)."""
    return placed(builder(built_size(size, front), **kw), front, size[1])
