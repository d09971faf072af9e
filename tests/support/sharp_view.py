"""What a sharp view's pixels must be, for the tests that look at one: the
game picture scaled nearest-neighbour up `up` times, then sampled linearly
at each window pixel's centre. A window pixel whose centre lies at least half
a scaled-up pixel inside its game pixel is that game pixel's colour; one
nearer an edge mixes the two game pixels beside that edge, the one under its
centre the larger part."""


def under(k, size, area, up):
    """The game pixel holding window pixel k's centre (size window pixels
    over area game pixels), and whether k is wholly that pixel's colour."""
    twice = (2 * k + 1) * area  # the centre, in 1/(2 size) of a game pixel
    g, rest = divmod(twice, 2 * size)
    return g, rest * up >= size and (2 * size - rest) * up >= size


def nearer_edge(k, size, area, up):
    """The game pixel across the edge nearer window pixel k's centre."""
    g, _ = under(k, size, area, up)
    rest = (2 * k + 1) * area % (2 * size)
    return max(0, min(area - 1, g - 1 if rest * up < size else g + 1))


def mix_of(p, a, b):
    """Whether p is a mix of a and b with a the larger part (every channel
    between the two, and nearer a's)."""
    return all(min(x, y) <= v <= max(x, y) and abs(v - x) <= abs(v - y) + 1
               for v, x, y in zip(p, a, b))


def mixed_pixels(line, want, area, up):
    """How many pixels of a window row are a mix, neither of the two game
    pixels beside their edge: a scaler that only picked the nearest game
    pixel (uneven blocks, not a smooth reduction) has none."""
    size = len(line)
    count = 0
    for k, p in enumerate(line):
        gx, pure = under(k, size, area, up)
        if not pure and p not in (want[gx], want[nearer_edge(k, size, area, up)]):
            count += 1
    return count


def sharp_row_faults(line, want, area, up):
    """The faults of one window row `line` (RGB tuples, the picture's width)
    showing the game row `want` (RGB tuples, area wide)."""
    faults = []
    size = len(line)
    for k, p in enumerate(line):
        gx, pure = under(k, size, area, up)
        if pure:
            if p != want[gx]:
                faults.append(f"window pixel {k}: {p}, not game pixel {gx}'s {want[gx]}")
        else:
            side = nearer_edge(k, size, area, up)
            if not mix_of(p, want[gx], want[side]):
                faults.append(f"window pixel {k}: {p} no mix of game pixel {gx} {want[gx]} "
                              f"and {side} {want[side]}")
    return faults
