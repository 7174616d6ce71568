#!/usr/bin/env python3
"""Writes the demo campaign from the tables below:

  data/script/level_list.txt      the 80 levels in play order with their pearls
  data/levels/<file>.lvl          one level file each (match-3, hidden objects, memory)
  data/lang/campaign_texts.vrc    the level names and the heroine's line before each level

Run it after changing a table; the level clocks come from the level
checker's measured solving times:
  nereon_levelcheck --run build/run > table.txt
  tools/campaign/make_campaign.py --measured table.txt && tools/campaign/make_campaign.py
"""

import math
import os
import random
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))

# ---- piece kinds (the board's codes)
UNIVERSAL, BOX, CRAB, MEDUZA, MONET, RAKUSKA, KEY, SUNDUK = 1, 2, 3, 4, 5, 6, 7, 8
STAR, BLACK, BLUE, VIOLET, USTRICA, BOMB, CLOCK, GROZA = 9, 10, 11, 12, 13, 14, 15, 16
CRAB_GOLD = {"both": (KEY, SUNDUK), "key": (KEY,), "none": ()}
PLAIN_KINDS = [STAR, BLUE, USTRICA, VIOLET, MEDUZA, RAKUSKA, MONET]

# ---- board tiles: frame + 1 of the tile strip. Border rims by the sides of
# the cell they line (1 top, 2 right, 4 bottom, 8 left).
EDGE_SETS = [1, 2, 4, 8, 9, 3, 6, 12, 5, 10, 13, 11, 7, 14, 15, 0]
PLAYABLE = 47
DECOR = {  # tiles of the islands inside a board, by scene
    "reef": list(range(25, 33)) + list(range(41, 47)),
    "garden": list(range(25, 33)) + list(range(41, 47)),
    "wreck": list(range(17, 25)) + list(range(33, 41)),
    "grotto": list(range(33, 41)) + list(range(25, 33)),
    "abyss": list(range(33, 41)),
}


def rim_tile(mask):
    return EDGE_SETS.index(mask) + 1


# ---- shape helpers over local cells (c, r) of a w x h board
def block(c0, r0, c1, r1):
    return lambda c, r, w, h: c0 <= c < c1 and r0 <= r < r1


def rows_from_bottom(k):
    return lambda c, r, w, h: r >= h - k


def rows_from_top(k):
    return lambda c, r, w, h: r < k


def centre(gw, gh):
    def f(c, r, w, h):
        c0, r0 = (w - gw) // 2, (h - gh) // 2
        return c0 <= c < c0 + gw and r0 <= r < r0 + gh
    return f


def inset(d):
    return lambda c, r, w, h: d <= c < w - d and d <= r < h - d


def ring(d, t=1):
    def f(c, r, w, h):
        e = min(c, r, w - 1 - c, h - 1 - r)
        return d <= e < d + t
    return f


def diamond(t):
    def f(c, r, w, h):
        return abs(c - (w - 1) / 2) / (w / 2) + abs(r - (h - 1) / 2) / (h / 2) <= t
    return f


def cross(t):
    def f(c, r, w, h):
        return abs(c - (w - 1) / 2) <= t or abs(r - (h - 1) / 2) <= t
    return f


def corners(k):
    def f(c, r, w, h):
        return (c < k or c >= w - k) and (r < k or r >= h - k)
    return f


def columns(step, phase=0):
    return lambda c, r, w, h: c % step == phase


def stripes(step, phase=0):
    return lambda c, r, w, h: r % step == phase


def checker(phase=0):
    return lambda c, r, w, h: (c + r) % 2 == phase


def every(c, r, w, h):
    return True


def nothing(c, r, w, h):
    return False


def both(a, b):
    return lambda c, r, w, h: a(c, r, w, h) and b(c, r, w, h)


def either(a, b):
    return lambda c, r, w, h: a(c, r, w, h) or b(c, r, w, h)


def minus(a, b):
    return lambda c, r, w, h: a(c, r, w, h) and not b(c, r, w, h)


def cells(*pairs):
    s = set(pairs)
    return lambda c, r, w, h: (c, r) in s


def mirrored(*pairs):
    """Cells given for the left half, mirrored onto the right."""
    def f(c, r, w, h):
        return (c, r) in pairs or (w - 1 - c, r) in pairs
    return f


# ---- the campaign. Each entry: kind, file, name, scene, the heroine's line,
# and the mode's own design.
M3, HOG, MEM = "MATH3", "HOG", "MEMORY"
SHOWCASE = {}

LEVELS = []


def m3(file, name, scene, line, w, h, kinds, gold, **kw):
    LEVELS.append(dict(kind=M3, file=file, name=name, scene=scene, line=line, w=w, h=h, kinds=kinds, gold=gold, **kw))


def hog(file, name, scene, line, items, scale):
    LEVELS.append(dict(kind=HOG, file=file, name=name, scene=scene, line=line, items=items, scale=scale))


def mem(file, name, scene, line, cards, twins=False):
    LEVELS.append(dict(kind=MEM, file=file, name=name, scene=scene, line=line, cards=cards, twins=twins))


K3 = [STAR, BLUE, USTRICA]
K4 = [STAR, BLUE, USTRICA, VIOLET]
K4J = [STAR, BLUE, MEDUZA, VIOLET]
K4S = [STAR, USTRICA, RAKUSKA, VIOLET]
K5 = [STAR, BLUE, USTRICA, VIOLET, MEDUZA]
K5S = [STAR, BLUE, USTRICA, VIOLET, RAKUSKA]
K5C = [STAR, BLUE, VIOLET, MONET, RAKUSKA]
K6 = [STAR, BLUE, USTRICA, VIOLET, MEDUZA, RAKUSKA]
K6C = [STAR, BLUE, USTRICA, VIOLET, MONET, MEDUZA]

# Chapter 1, the sunlit shallows: dragging, gold, a first memory and a first search.
m3("reef1", "Shallows", "reef", "Drag over three shells of one kind or more. Lift all the gold!",
   10, 6, K3, centre(6, 2))
m3("reef2", "Kelp Gate", "reef", "More gold in the sand. Long chains clear it faster!",
   11, 7, K3 + [VIOLET], rows_from_bottom(3))
mem("memory1", "Turtle Rock", "reef", "The oysters hide pictures in pairs. Open two at a time!", 8)
hog("hog1", "Coral Steps", "wreck_deck", "The old wreck hides lost things. Find every one!", 8, 0.8)
m3("reef3", "Pearl Hollow", "reef", "A pearl sleeps under the gold. Clear the gold and it floats free!",
   12, 7, K4, centre(8, 4), pearls=3)

# Chapter 2, the twilight reef: wildcards, ice, chains and shells.
m3("reef4", "Anemone Bay", "reef", "The rainbow gem matches every kind. Long chains light the way!",
   12, 8, K4, diamond(0.75), specials={UNIVERSAL: 2}, pearls=2)
m3("reef5", "Star Flats", "reef", "A ring of gold round the reef. Keep your chains long!",
   12, 8, K4, either(ring(0, 2), centre(2, 2)), specials={UNIVERSAL: 2}, pearls=2)
mem("memory2", "Sea Nook", "grotto", "Six pairs this time. Remember where each one hides.", 12)
m3("reef6", "Lagoon", "reef", "Some gold is frozen in ice: clear it twice to lift it.",
   12, 8, K4, rows_from_bottom(4), ice=both(rows_from_bottom(4), checker()), specials={UNIVERSAL: 2})
m3("reef7", "Clam Shelf", "reef", "Chained pieces cannot move. Link them to break the chains!",
   13, 8, K4, inset(1), chains=both(centre(5, 2), every), chain_level=1, specials={UNIVERSAL: 2}, pearls=2)
hog("hog2", "Sunken Arch", "wreck", "The old ship dropped its things in the kelp. Look closely!", 10, 0.7)
m3("reef8", "Blue Grotto", "reef", "Shells grow over some pieces. Chains beside them crack them open.",
   13, 8, K4S, rows_from_bottom(5), stones=both(stripes(2, 1), columns(3, 1)), stone_level=1,
   specials={UNIVERSAL: 2}, pearls=2)
m3("reef9", "Sponge Bed", "reef", "Ice and chains together. Take your time!",
   13, 9, K5, inset(1), ice=centre(7, 3), chains=corners(2), chain_level=1, specials={UNIVERSAL: 3})
mem("memory3", "Ripple Reef", "reef", "Two coins look alike but never pair. Watch the edges!", 12, twins=True)
m3("reef10", "Lantern Cove", "reef", "Coral islands split the board. Chains go round them.",
   13, 9, K5, minus(every, cross(0.5)), holes=both(centre(3, 3), every), specials={UNIVERSAL: 3}, pearls=3)
m3("reef11", "Urchin Ridge", "reef", "Jellyfish float up when you clear them. Lift the ridge of gold!",
   14, 9, K5, diamond(0.9), ice=diamond(0.35), stones=corners(2), stone_level=2, specials={UNIVERSAL: 3})
hog("hog3", "Weed Maze", "grotto", "The grotto is full of treasure. Can you find it all?", 12, 0.65)

# Chapter 3, the sunken ship: crates, coins, sea mines, black urchins, watches and storms.
m3("wreck1", "Driftwood", "wreck", "Crates block the way. A chain beside a crate breaks it open.",
   12, 8, K4, rows_from_bottom(4), boxes=both(stripes(3, 1), columns(3, 1)), specials={UNIVERSAL: 2}, pearls=2)
m3("wreck2", "Tide Pools", "wreck", "Coins crust over some pieces. Three hits set them free!",
   13, 8, K5C, inset(1), stones=both(centre(7, 2), every), stone_level=3, specials={UNIVERSAL: 2})
mem("memory4", "Amber Reef", "wreck", "Seven pairs in the sand. You can do it!", 14)
m3("wreck3", "Jelly Bay", "wreck", "Click a sea mine to blast the pieces around it!",
   13, 9, K5, either(rows_from_bottom(3), rows_from_top(2)), ice=rows_from_top(2),
   specials={BOMB: 2, UNIVERSAL: 2}, pearls=2)
m3("wreck4", "Crab Walk", "wreck", "Black urchins never link. Work around them!",
   13, 9, K5, diamond(0.85), specials={BLACK: 6, BOMB: 2, UNIVERSAL: 2}, chains=diamond(0.3), chain_level=1)
hog("hog4", "Gull Wreck", "wreck_deck", "The ship's deck is a mess. Find the lost things!", 12, 0.6)
m3("wreck5", "Silver Shoal", "wreck", "Long chains earn bonus pieces. A watch gives fifty more seconds!",
   14, 9, K5, inset(1), ice=ring(1), specials={CLOCK: 2, UNIVERSAL: 2}, boxes=centre(4, 1), pearls=3)
m3("wreck6", "Eel Pass", "wreck", "A bonus storm cloud strikes all over the board. Click it!",
   14, 9, K5C, every, ice=checker(), specials={GROZA: 1, UNIVERSAL: 2})
mem("memory5", "Fan Coral", "reef", "Eight pairs. The coin twins are back!", 16, twins=True)
m3("wreck7", "Whale Song", "wreck", "Crates, coins and chains: the whole ship at once.",
   14, 9, K5C, minus(every, rows_from_top(2)), boxes=both(rows_from_top(2), columns(2)),
   stones=both(rows_from_bottom(2), checker()), stone_level=3, chains=centre(4, 2), chain_level=2,
   specials={BOMB: 2, UNIVERSAL: 2}, pearls=2)
m3("wreck8", "Mussel Bank", "wreck", "Sand banks split the hold. Lift the frozen gold!",
   14, 10, K5, minus(every, columns(4, 0)), holes=both(columns(5, 2), stripes(4, 1)), ice=rows_from_bottom(4),
   specials={CLOCK: 1, GROZA: 1, UNIVERSAL: 2})
hog("hog5", "Spiral Shell", "wreck", "Hidden things everywhere in the wreck's shadow!", 13, 0.55)
m3("wreck9", "Deep Arch", "wreck", "The last deck of the ship. Everything you learned counts now!",
   14, 10, K6, every, ice=diamond(0.6), chains=corners(2), chain_level=2, stones=ring(0), stone_level=1,
   specials={BOMB: 2, CLOCK: 1, GROZA: 1, BLACK: 4, UNIVERSAL: 3}, pearls=3)

# Chapter 4, the grotto gate: Pinch the crab with keys and chests.
m3("grotto1", "Glass Sponge", "grotto", "Lead Pinch to the key: the gold under it is yours. Then the chest!",
   11, 7, K4, rows_from_bottom(3), crab=((2, 5), (3, 4), (8, 5)), specials={UNIVERSAL: 2})
m3("grotto2", "Red Coral", "grotto", "Red coral hides frozen gold. Chains of six pay double!",
   12, 8, K5, centre(8, 6), ice=centre(4, 2), specials={UNIVERSAL: 2}, pearls=3)
mem("memory6", "Grass Vale", "grotto", "Eight pairs in the dark grotto. Keep your eyes open!", 16)
m3("grotto3", "Old Anchor", "grotto", "The key hangs in chains. Break them for Pinch!",
   12, 8, K5, rows_from_bottom(4), crab=((1, 6), (2, 5), (9, 6)), chains=cells((4, 5), (5, 5), (6, 5)),
   chain_level=1, specials={UNIVERSAL: 2})
m3("grotto4", "Octopus Den", "grotto", "Shells and ice in the octopus den.",
   13, 9, K5S, inset(1), ice=centre(5, 3), stones=ring(0), stone_level=2, specials={UNIVERSAL: 2, CLOCK: 1})
hog("hog6", "Shimmer", "grotto_hall", "The hall of the grotto shimmers with lost treasure.", 14, 0.55)
m3("grotto5", "Reef Wall", "grotto", "Pinch again! Keep the sea mines away from him.",
   13, 8, K5, rows_from_bottom(3), crab=((2, 6), (3, 5), (10, 6)), stones=rows_from_top(1), stone_level=1,
   specials={UNIVERSAL: 2})
m3("grotto6", "Kelp Forest", "grotto", "Kelp islands and chains in the deep forest.",
   14, 9, K5, minus(every, columns(5, 2)), holes=both(columns(5, 2), stripes(3, 1)), chains=stripes(4, 0),
   chain_level=1, specials={UNIVERSAL: 2, GROZA: 1}, pearls=3)
mem("memory7", "Pearl Throne", "grotto", "Nine pairs around the pearl throne.", 18)
m3("grotto7", "Twilight", "grotto", "Coins and crates in the twilight. Mind the black urchins!",
   14, 9, K5C, inset(1), boxes=centre(4, 1), stones=corners(3), stone_level=3, specials={BLACK: 4, BOMB: 2, UNIVERSAL: 2})
m3("grotto8", "Lost Chest", "grotto", "A chest is lost behind the coral. Guide Pinch to it!",
   13, 8, K5, either(rows_from_bottom(2), centre(3, 3)), crab=((1, 6), (2, 5), (10, 6)), ice=centre(3, 3),
   specials={UNIVERSAL: 2})
hog("hog7", "Coral Keep", "grotto_hall", "The coral keep holds many secrets. Find them!", 14, 0.5)
m3("grotto9", "Ray Plains", "grotto", "Wide plains of ice. Long chains earn bonus pieces!",
   14, 10, K5, every, ice=inset(2), specials={CLOCK: 2, GROZA: 1, UNIVERSAL: 3}, pearls=3)
m3("grotto10", "Tube Worms", "grotto", "The last room of the grotto. Chains, coins and ice!",
   14, 10, K6C, inset(1), ice=checker(), chains=cross(0), chain_level=2, stones=ring(0), stone_level=3,
   specials={BOMB: 2, CLOCK: 1, UNIVERSAL: 3})

# Chapter 5, the coral gardens: everything mixed.
m3("garden1", "Dolphin Pass", "garden", "Welcome to the coral gardens! Dolphins race through here.",
   13, 9, K5, diamond(1.0), ice=diamond(0.5), specials={UNIVERSAL: 2, CLOCK: 1}, pearls=3)
mem("memory8", "Misty Deep", "garden", "Nine pairs in the mist. Coin twins included!", 18, twins=True)
m3("garden2", "Brain Coral", "garden", "Brain coral islands. Think before you link!",
   14, 9, K6, every, holes=cells((3, 2), (10, 2), (3, 6), (10, 6), (6, 4), (7, 4)), ice=rows_from_top(3),
   chains=rows_from_bottom(1), chain_level=2, specials={UNIVERSAL: 3, GROZA: 1})
m3("garden3", "Bell Buoy", "garden", "The bell rings for Pinch: a key and a chest in the garden!",
   13, 8, K5, rows_from_bottom(3), crab=((1, 6), (2, 5), (10, 6)), chains=cells((2, 7), (3, 7)), chain_level=2,
   ice=rows_from_bottom(1), specials={UNIVERSAL: 2})
hog("hog8", "Dune Rim", "reef_cove", "The dunes at the reef's rim hide small things.", 15, 0.5)
m3("garden4", "Frost Shelf", "garden", "A shelf of thick ice. Long chains crack it fast!",
   14, 10, K5, inset(1), ice=inset(1), specials={GROZA: 2, CLOCK: 1, UNIVERSAL: 2})
m3("garden5", "Coral Bridge", "garden", "Cross the coral bridge: crates and coins on both sides.",
   14, 9, K5C, every, boxes=both(stripes(2, 0), columns(4, 1)),
   stones=both(stripes(2, 1), columns(4, 3)), stone_level=3, specials={BOMB: 2, UNIVERSAL: 2}, pearls=3)
mem("memory9", "Sleepy Clam", "garden", "Ten pairs! The sleepy clams won't help you.", 20)
m3("garden6", "Gold Sands", "garden", "Gold all over the sands. Go for the longest chains!",
   14, 10, K6, every, ice=corners(3), chains=centre(4, 4), chain_level=1, specials={UNIVERSAL: 3, CLOCK: 1},
   pearls=4)
hog("hog9", "Ink Cloud", "grotto_hall", "An octopus left an ink cloud. Search well!", 16, 0.5)
m3("garden7", "Angel Reef", "garden", "Angel fish watch over frozen gold and black urchins.",
   14, 10, K6, inset(1), ice=inset(2), specials={BLACK: 5, BOMB: 2, GROZA: 1, UNIVERSAL: 3})
m3("garden8", "Barnacles", "garden", "Pinch needs you once more. Barnacles guard the chest!",
   13, 9, K5, rows_from_bottom(3), crab=((1, 7), (2, 6), (10, 7)), stones=cells((4, 6), (5, 6), (6, 6), (7, 6)),
   stone_level=2, chains=rows_from_bottom(1), chain_level=1, specials={UNIVERSAL: 2})
m3("garden9", "Fast Current", "garden", "The garden's heart! Clear it and many pearls come home.",
   14, 10, K6, every, ice=diamond(0.7), chains=corners(2), chain_level=2, stones=ring(0), stone_level=4,
   specials={BOMB: 2, CLOCK: 2, GROZA: 1, BLACK: 3, UNIVERSAL: 3}, pearls=4)

# Chapter 6, the deep: the hardest boards, the last pearls.
mem("memory10", "Fan Alley", "abyss", "Down into the deep! Ten pairs in the dark.", 20, twins=True)
m3("deep1", "Mirror Bay", "abyss", "The deep is cold and dark. Every chain counts!",
   14, 9, K6, inset(1), ice=inset(1), chains=centre(6, 1), chain_level=2, specials={UNIVERSAL: 3, CLOCK: 1})
m3("deep2", "Abalone", "abyss", "Abalone shells crust the board. Crack them!",
   14, 10, K6, every, stones=both(stripes(3, 1), columns(2)), stone_level=1, ice=centre(6, 4), specials={UNIVERSAL: 3, GROZA: 1},
   pearls=3)
hog("hog10", "Ghost Ship", "wreck_deck", "A ghost ship in the deep! Find what it lost.", 16, 0.45)
m3("deep3", "Lionfish Den", "abyss", "Pinch sneaks past the lionfish to the chest.",
   14, 9, K5, rows_from_bottom(4), crab=((1, 7), (2, 6), (11, 7)), ice=rows_from_bottom(2),
   chains=cells((5, 7), (6, 7), (7, 7)), chain_level=2, specials={UNIVERSAL: 2, CLOCK: 1})
m3("deep4", "Grotto Glow", "grotto", "Glowing islands in the deep grotto.",
   14, 10, K6, minus(every, cells((2, 2), (11, 2), (2, 7), (11, 7))),
   holes=cells((2, 2), (11, 2), (2, 7), (11, 7), (6, 4), (7, 5)), ice=every, specials={UNIVERSAL: 3, CLOCK: 1, GROZA: 1})
mem("memory11", "Sapphire", "abyss", "Eleven pairs shining like sapphires.", 22)
m3("deep5", "Marlin Run", "abyss", "Crates and coins race by. Blast them with sea mines!",
   14, 10, K6C, inset(1), boxes=both(stripes(3, 0), columns(3, 0)), stones=both(stripes(3, 2), columns(3, 2)),
   stone_level=3, ice=centre(6, 2), specials={BOMB: 3, UNIVERSAL: 3})
m3("deep6", "Pearl Market", "abyss", "The pearl market! Lots of pearls under the gold.",
   14, 10, K6, every, ice=stripes(2), specials={UNIVERSAL: 3, CLOCK: 1, GROZA: 1}, pearls=6)
hog("hog11", "Star Ring", "grotto_hall", "A ring of stars marks the hiding place.", 17, 0.45)
m3("deep7", "Echo Canyon", "abyss", "The canyon echoes. Chains on every wall!",
   14, 10, K6, minus(every, columns(7, 0)), holes=both(columns(7, 0), stripes(3, 1)), chains=ring(0), chain_level=2,
   ice=inset(2), specials={UNIVERSAL: 3, GROZA: 2})
m3("deep8", "Nautilus", "abyss", "The nautilus keeps the key. Guide Pinch through the ice!",
   14, 9, K5, rows_from_bottom(4), crab=((2, 7), (3, 6), (11, 7)), ice=rows_from_bottom(3),
   stones=cells((6, 6), (7, 6)), stone_level=3, specials={UNIVERSAL: 2, CLOCK: 1})
mem("memory12", "Coral Crown", "garden", "Twelve pairs for the coral crown!", 24, twins=True)
m3("deep9", "Storm Reef", "abyss", "A storm over the reef. Long chains bring the lightning!",
   14, 10, K6, every, ice=every, stones=corners(2), stone_level=4, specials={GROZA: 3, CLOCK: 1, UNIVERSAL: 3})
m3("deep10", "Deep Garden", "garden", "A garden in the deep, chained and frozen.",
   14, 10, K6, every, ice=inset(1), chains=stripes(3, 1), chain_level=1, specials={UNIVERSAL: 3, BOMB: 2, CLOCK: 1},
   pearls=4)
hog("hog12", "Trench Gate", "wreck_deck", "The gate of the trench. Almost there!", 18, 0.42)
m3("deep11", "Glow Worms", "abyss", "Glow worms light the crates, the coins and the black urchins.",
   14, 10, K6C, inset(1), ice=inset(2), boxes=corners(2), stones=both(ring(1), checker()), stone_level=3,
   specials={BLACK: 4, BOMB: 2, UNIVERSAL: 3, CLOCK: 1})
m3("deep12", "Atoll", "abyss", "An atoll of gold ringed by ice and chains.",
   14, 10, K6, either(ring(0, 3), centre(2, 2)), ice=ring(0, 2), chains=ring(2), chain_level=2,
   specials={UNIVERSAL: 3, GROZA: 2, CLOCK: 1}, pearls=4)
mem("memory13", "Crystal Cave", "abyss", "The last oysters. Twelve pairs, coin twins too!", 24, twins=True)
m3("deep13", "Abyss Edge", "abyss", "Pinch's last key. The chest holds the deepest gold!",
   14, 10, K6, rows_from_bottom(5), crab=((1, 8), (2, 7), (12, 8)), ice=rows_from_bottom(3),
   chains=cells((5, 8), (6, 8), (7, 8), (8, 8)), chain_level=2, stones=rows_from_top(1), stone_level=2,
   specials={UNIVERSAL: 3, CLOCK: 1})
hog("hog13", "Last Depth", "grotto_hall", "The last search of the deep. Find everything!", 20, 0.4)
m3("deep14", "Sunless Sea", "abyss", "Nearly there! Frozen gold in every corner.",
   14, 10, K6, every, ice=every, chains=cross(1), chain_level=2, stones=corners(2), stone_level=2,
   specials={UNIVERSAL: 3, BOMB: 2, CLOCK: 2, GROZA: 1, BLACK: 3}, pearls=4)
m3("deep15", "Nereon", "abyss", "The heart of Nereon, the last pearls. Bring them home!",
   14, 10, K6, every, ice=every, chains=either(corners(3), centre(4, 2)), chain_level=3, stones=ring(0),
   stone_level=3, specials={UNIVERSAL: 4, BOMB: 2, CLOCK: 2, GROZA: 2, BLACK: 4}, pearls=6)

# The level checker's figures (nereon_levelcheck's table, kept in
# measured_times.txt as "file worst played" lines, in seconds): the worst
# time on the level's clock over its seeds, and the longest play. A level's
# clock is that time times a player's factor that narrows smoothly over the
# campaign, so difficulty rises evenly: the checker plays at a fast player's
# pace (a chain in half a second, a find in 1.5 s, a card in 0.4 s).
# Where the clock's own bonuses gave back most of the time used, 0.6 of the
# longest play stands in for it. Levels missing there get estimate().
FACTORS = {M3: (6.0, 2.5), HOG: (10.0, 5.0), MEM: (12.0, 6.0)}
MEASURED = {}
_measured = os.path.join(os.path.dirname(os.path.abspath(__file__)), "measured_times.txt")
if os.path.exists(_measured):
    for _line in open(_measured):
        _w = _line.split()
        if len(_w) == 3 and not _line.startswith("#"):
            MEASURED[_w[0]] = max(float(_w[1]), 0.6 * float(_w[2]), 5.0)


def table_to_measured(table):
    """Merges the checker's table into measured_times.txt, keeping the larger
    figures of each level: the checker's runs differ a little."""
    by_name = {lv["name"]: lv["file"] for lv in LEVELS}
    kept = {}
    if os.path.exists(_measured):
        for line in open(_measured):
            w = line.split()
            if len(w) == 3 and not line.startswith("#"):
                kept[w[0]] = (float(w[1]), float(w[2]))
    out = ["# file worst played: nereon_levelcheck's figures in seconds, the larger of its runs (see make_campaign.py)"]
    for line in open(table):
        w = line.split()
        # name (one or more words), kind, clock, worst, margin, played, score, result
        k = next((i for i, t in enumerate(w) if t in ("match-3", "hidden", "memory")), None)
        if k is None or len(w) < k + 5:
            continue
        try:
            worst, played = float(w[k + 2]), float(w[k + 4])
        except ValueError:
            continue
        name = " ".join(w[:k])
        if name in by_name:
            f = by_name[name]
            old = kept.get(f, (worst, played))
            out.append("%s %.1f %.1f" % (f, max(worst, old[0]), max(played, old[1])))
    open(_measured, "w").write("\n".join(out) + "\n")


# ---- match-3 boards


def board_origin(c0, r0, w, h):
    ox = 512 - 64 * (c0 + (w - 1) / 2)
    oy = min(420 - 64 * (r0 + (h - 1) / 2), 736 - 64 * (r0 + h))
    return ox, oy


def build_m3(lv, index, rng):
    w, h = lv["w"], lv["h"]
    assert 3 <= w <= 14 and 3 <= h <= 10, lv["file"]
    c0, r0 = 1 + (14 - w) // 2, 1 + (10 - h) // 2
    holes = lv.get("holes", nothing)
    gold = lv["gold"]
    ice = lv.get("ice", nothing)
    stones = lv.get("stones", nothing)
    chains = lv.get("chains", nothing)
    boxes = lv.get("boxes", nothing)
    tiles = {}
    play = []
    for r in range(h):
        for c in range(w):
            if holes(c, r, w, h):
                tiles[(c0 + c, r0 + r)] = rng.choice(DECOR[lv["scene"]])
            else:
                tiles[(c0 + c, r0 + r)] = PLAYABLE
                play.append((c, r))
    # The frame round the board.
    for r in range(r0 - 1, r0 + h + 1):
        for c in range(c0 - 1, c0 + w + 1):
            if (c, r) in tiles:
                continue
            mask = 0
            if r == r0 - 1 and c0 <= c < c0 + w: mask = 4
            elif r == r0 + h and c0 <= c < c0 + w: mask = 1
            elif c == c0 - 1 and r0 <= r < r0 + h: mask = 2
            elif c == c0 + w and r0 <= r < r0 + h: mask = 8
            elif r == r0 - 1 and c == c0 - 1: mask = 6
            elif r == r0 - 1 and c == c0 + w: mask = 12
            elif r == r0 + h and c == c0 - 1: mask = 3
            elif r == r0 + h and c == c0 + w: mask = 9
            tiles[(c, r)] = rim_tile(mask)

    kinds = list(lv["kinds"])
    # Watches and storm clouds come as bonus pieces on every board (long
    # chains earn them); listed, one would always be on offer, since its
    # quota refills it at once, and the clock would mean nothing.
    specials = {k: (min(q, 1) if k in (CLOCK, GROZA) else q) for k, q in lv.get("specials", {}).items()
                if k not in (CLOCK, GROZA) or SHOWCASE.get(lv["file"]) == k}
    crab = lv.get("crab")
    n = len(play)
    quota = max(4, math.ceil(n * 1.6 / len(kinds)))
    ball = [(k, quota) for k in kinds]
    for k, q in specials.items():
        ball.append((k, q))
    index_of = {k: i + 1 for i, (k, _) in enumerate(ball)}
    placed = {}
    if lv.get("boxes"):
        if BOX not in index_of:
            ball.append((BOX, 0))
            index_of[BOX] = len(ball)
        for (c, r) in play:
            if boxes(c, r, w, h):
                placed[(c, r)] = BOX
    if crab:
        for k in (CRAB, KEY, SUNDUK):
            ball.append((k, 0))
            index_of[k] = len(ball)
        (cc, kc, sc) = crab
        placed[cc] = CRAB
        placed[kc] = KEY
        placed[sc] = SUNDUK
        # The chest opens from the side facing the board's middle.
        chest_x = board_origin(c0, r0, w, h)[0] + 64 * (c0 + sc[0])
        assert chest_x > 512, (lv["file"], "the chest must stand right of the middle")
    # Pearls under gold cells, spread over the gold.
    gold_cells = [p for p in play if gold(*p, w, h) and placed.get(p) not in (BOX,)]
    pearls = set()
    want = lv.get("pearls", 0)
    if want:
        picks = sorted(gold_cells, key=lambda p: (p[1], p[0]))
        step = max(1, len(picks) // want)
        for i in range(want):
            p = picks[min(len(picks) - 1, i * step + step // 2)]
            if placed.get(p) is None and not chains(*p, w, h):
                pearls.add(p)
    out = []
    stats = dict(cells=n, gold=0, ice=0, stones=0, chains=0, crab=bool(crab), kinds=len(kinds), specials=specials)
    for r in range(h):
        for c in range(w):
            if (c, r) not in play:
                continue
            g = 1 if gold(c, r, w, h) else 0
            if g and ice(c, r, w, h):
                g = 2
            kind = placed.get((c, r))
            b = index_of[kind] if kind else 1
            s = 0
            ch = 0
            if kind is None and stones(c, r, w, h):
                s = lv.get("stone_level", 1)
            if kind not in (CRAB, KEY, SUNDUK) and s == 0 and chains(c, r, w, h):
                ch = lv.get("chain_level", 1)
            if kind in CRAB_GOLD.get(lv.get("crab_gold", "key"), ()):
                g = 1  # the crab must come: this gold clears once the key or chest is gone
            elif kind in (CRAB, KEY, SUNDUK):
                g = 0
            pe = 1 if (c, r) in pearls and g else 0
            stats["gold"] += 1 if g else 0
            stats["ice"] += 1 if g == 2 else 0
            stats["stones"] += {0: 0, 1: 2, 2: 1, 3: 3, 4: 2, 5: 1}[s]
            stats["chains"] += ch
            out.append((c0 + c, r0 + r, PLAYABLE, g, b, s, ch, pe))
    assert stats["gold"] > 0, lv["file"]
    ox, oy = board_origin(c0, r0, w, h)
    return tiles, out, ball, (ox, oy), stats


def write_m3(lv, index, rng):
    tiles, cells_, ball, (ox, oy), stats = build_m3(lv, index, rng)
    lines = []
    lines.append("// %s, level %d: written by tools/campaign/make_campaign.py." % (lv["name"], index + 1))
    lines.append("LEVEL %d {" % (index + 1))
    lines.append("  MUSIC \"%s\"" % m3_music(index))
    lines.append("  AQUARIUM %s" % lv["scene"])
    lines.append("  POSITIONS %g %g" % (ox, oy))
    lines.append("  TIME %d" % level_time(lv, stats, index))
    lines.append("  // kind quota")
    lines.append("  BALL { " + "  ".join("%d %d" % kq for kq in ball) + " }")
    lines.append("  // x y tile gold ball stones chain pearl")
    lines.append("  CELL {")
    rows = []
    for (x, y), t in sorted(tiles.items(), key=lambda kv: (kv[0][1], kv[0][0])):
        if t != PLAYABLE:
            rows.append((x, y, t, 0, 0, 0, 0, 0))
    rows += cells_
    rows.sort(key=lambda v: (v[1], v[0]))
    for i in range(0, len(rows), 4):
        lines.append("    " + "   ".join(" ".join(str(v) for v in row) for row in rows[i:i + 4]))
    lines.append("  }")
    lines.append("}")
    return "\n".join(lines) + "\n", stats


def m3_music(index):
    return "tide.ogg" if index < 44 else "deep.ogg"


# ---- hidden objects
ITEMS = [("hog_starfish", "Starfish", 76), ("hog_seahorse", "Seahorse", 88), ("hog_anchor", "Anchor", 84),
         ("hog_compass", "Compass", 68), ("hog_bottle", "Bottle", 88), ("hog_trident", "Trident", 92),
         ("hog_crown", "Crown", 76), ("hog_conch", "Conch", 80), ("hog_lantern", "Lantern", 84),
         ("hog_teapot", "Teapot", 84), ("hog_spyglass", "Spyglass", 92), ("hog_ring", "Ring", 56)]


def free_spot(x, y, size):
    if y - size / 2 < 96:
        return False  # under the bar
    if x + size / 2 > 730 and y - size / 2 < 300:
        return False  # under the sail and its list
    return 30 < x < 994 and y + size / 2 < 762


def write_hog(lv, index, rng):
    n = lv["items"]
    scale = lv["scale"]
    picks = []
    order = list(range(len(ITEMS)))
    rng.shuffle(order)
    while len(picks) < n:
        picks += order
    picks = picks[:n]
    if n <= len(ITEMS):
        picks[-1] = picks[0]  # one name listed twice: the sail counts it down
    placed = []
    lines = ["// %s, level %d: written by tools/campaign/make_campaign.py." % (lv["name"], index + 1),
             "LEVEL %d {" % (index + 1),
             "  TIME %d" % level_time(lv, dict(items=n), index),
             "  AQUARIUM %s" % lv["scene"],
             "  MUSIC \"hog_theme.ogg\""]
    for k in picks:
        sprite, name, size = ITEMS[k]
        s = round(scale * rng.uniform(0.9, 1.15), 2)
        for attempt in range(2000):
            x = rng.uniform(50, 974)
            y = rng.uniform(330, 748)
            if not free_spot(x, y, size * s):
                continue
            gap = 80 * s + 25 - attempt * 0.02
            if all(math.hypot(x - px, y - py) > gap for px, py in placed):
                break
        placed.append((x, y))
        z = max(40, round((768 - y) * 2.8 + rng.uniform(-60, 60)))
        lines.append("  STATIC %s %d %d %d %g \"%s\"" % (sprite, x, y, z, s, name))
    lines.append("}")
    return "\n".join(lines) + "\n", dict(items=n)


# ---- memory
def write_mem(lv, index, rng):
    n = lv["cards"]
    assert n % 2 == 0
    kinds = [1, 2, 4, 6, 7, 8, 3] + ([5] if lv["twins"] else [])
    if not lv["twins"]:
        kinds = [1, 2, 3, 4, 6, 7, 8]
    pairs = []
    i = 0
    while len(pairs) < n // 2:
        pairs.append(kinds[i % len(kinds)])
        i += 1
    cards = pairs + pairs
    rng.shuffle(cards)
    rows = 2 if n <= 8 else 3 if n <= 18 else 4
    per = [n // rows + (1 if r < n % rows else 0) for r in range(rows)]
    depths = {2: [160, 440], 3: [100, 330, 560], 4: [110, 330, 550, 770]}[rows]
    lines = ["// %s, level %d: written by tools/campaign/make_campaign.py." % (lv["name"], index + 1),
             "LEVEL %d {" % (index + 1),
             "  TIME %d" % level_time(lv, dict(cards=n), index),
             "  AQUARIUM %s" % lv["scene"],
             "  MUSIC \"memory_theme.ogg\""]
    k = 0
    for r in range(rows):
        d = depths[r]
        s = 1.2 / ((d + 768) / 768)
        count = per[rows - 1 - r]
        spacing = min(165 * s, 820 / max(1, count - 1) if count > 1 else 0)
        shift = 0 if r % 2 == 0 else spacing * 0.25
        for j in range(count):
            x = 512 + (j - (count - 1) / 2) * spacing + shift
            lines.append("  OYSTER %d %d 0 %d" % (cards[k], x, d))
            k += 1
    lines.append("}")
    return "\n".join(lines) + "\n", dict(cards=n)


# ---- clocks
def estimate(lv, stats, index):
    """A first guess in seconds, before the checker's figures: a player's
    time per find or per card, shrinking as the campaign goes on."""
    if lv["kind"] == HOG:
        return (14 - 6 * index / 79) * stats["items"] + 30
    if lv["kind"] == MEM:
        return (6 - 2.5 * index / 79) * stats["cards"] + 20
    work = stats["gold"] + stats["ice"] + 1.5 * stats["chains"] + 0.6 * stats["stones"]
    per = 3.2 + 0.3 * stats["kinds"]
    t = 40 + work * per / 2.2 + (90 if stats["crab"] else 0)
    return t


def factor(kind, index):
    first, last = FACTORS[kind]
    return first + (last - first) * index / 79


def level_time(lv, stats, index):
    if lv["file"] in MEASURED:
        return max(60, int(math.ceil(MEASURED[lv["file"]] * factor(lv["kind"], index) / 10.0)) * 10)
    return int(round(estimate(lv, stats, index) / 10.0) * 10)


# ---- the map: pearls along a path that winds from the shallows (left,
# near) to the deep (right, far) and back, one chapter per stretch.
def pearl_path():
    # Screen points the path passes through, in order; the pearls are spaced
    # evenly along it. Rows are kept between 270 (the heroine's bubble then
    # clears the bar) and 730, clear of the map's octopus and compass.
    pts = [(70, 722), (250, 728), (430, 716), (610, 726), (780, 714), (850, 676),
           (820, 632), (640, 626), (460, 638), (280, 628), (110, 634), (60, 590),
           (90, 544), (270, 536), (450, 548), (630, 536), (810, 546), (950, 530),
           (960, 480), (810, 452), (630, 462), (450, 450), (270, 460), (90, 446),
           (70, 400), (200, 364), (380, 372), (560, 360), (740, 370), (930, 356),
           (960, 310), (800, 276), (620, 284), (440, 272), (250, 280)]
    seg = [math.dist(pts[i], pts[i + 1]) for i in range(len(pts) - 1)]
    total = sum(seg)
    out = []
    for k in range(80):
        d = total * k / 79
        i = 0
        while i < len(seg) - 1 and d > seg[i]:
            d -= seg[i]
            i += 1
        t = d / seg[i]
        x = pts[i][0] + (pts[i + 1][0] - pts[i][0]) * t
        y = pts[i][1] + (pts[i + 1][1] - pts[i][1]) * t
        out.append((round(x), y))
    return out


def depth_for_row(row):
    return (768 - row) * 700 / 384


def wrap(text, width=24):
    words = text.split()
    lines, cur = [], ""
    for w in words:
        if cur and len(cur) + 1 + len(w) > width:
            lines.append(cur)
            cur = w
        else:
            cur = (cur + " " + w).strip()
    if cur:
        lines.append(cur)
    return "\\n".join(lines)


def bubble_text(i, lv):
    """The heroine's line: three lines of 24 characters fill the bubble."""
    for text in ("Level %d, %s. %s" % (i + 1, lv["name"], lv["line"]), "Level %d! %s" % (i + 1, lv["line"]), lv["line"]):
        t = wrap(text)
        if t.count("\\n") <= 2:
            return t
    raise SystemExit("the line before level %d does not fit the bubble: %s" % (i + 1, lv["line"]))


def main():
    if len(sys.argv) == 3 and sys.argv[1] == "--measured":
        table_to_measured(sys.argv[2])
        return
    assert len(LEVELS) == 80, len(LEVELS)
    kinds = [lv["kind"] for lv in LEVELS]
    assert kinds[3] == HOG
    files = [lv["file"] for lv in LEVELS]
    assert len(set(files)) == 80
    pearls = pearl_path()
    report = []
    for i, lv in enumerate(LEVELS):
        rng = random.Random(1000 + i)
        writer = {M3: write_m3, HOG: write_hog, MEM: write_mem}[lv["kind"]]
        text, stats = writer(lv, i, rng)
        with open(os.path.join(ROOT, "data", "levels", lv["file"] + ".lvl"), "w") as f:
            f.write(text)
        report.append((i + 1, lv["kind"], lv["file"], stats))
    with open(os.path.join(ROOT, "data", "script", "level_list.txt"), "w") as f:
        f.write("// The demo campaign, in play order: LEVEL name { GAME kind file OTHER a b c d PEARL x depth }.\n")
        f.write("// Written by tools/campaign/make_campaign.py. Kinds: MATH3, HOG, MEMORY; the game screen adds\n")
        f.write("// \".lvl\" to the file. A pearl's x is its screen x, its depth goes through the map scene's\n")
        f.write("// projection (depth factor 700: row = 768 - 0.549 x depth). Names and files are quoted.\n")
        chapter_starts = {0: "The sunlit shallows", 5: "The twilight reef", 17: "The sunken ship",
                          30: "The grotto gate", 44: "The coral gardens", 57: "The deep"}
        for i, lv in enumerate(LEVELS):
            if i in chapter_starts:
                f.write("// %s\n" % chapter_starts[i])
            x, row = pearls[i]
            f.write("LEVEL \"%s\" { GAME %s \"%s\" OTHER 0 0 0 0 PEARL %d %d }\n" %
                    (lv["name"], lv["kind"], lv["file"], x, round(depth_for_row(row))))
    with open(os.path.join(ROOT, "data", "lang", "campaign_texts.vrc"), "w") as f:
        f.write("// The campaign's level names (the pearls' captions and the game bar) and the\n")
        f.write("// heroine's line on the map before each level. Written by\n")
        f.write("// tools/campaign/make_campaign.py; \"\\n\" breaks a line.\n\n")
        for i, lv in enumerate(LEVELS):
            f.write("TEXT LevelName_%02d \"%s\"\n" % (i + 1, lv["name"]))
        f.write("\n")
        for i, lv in enumerate(LEVELS):
            f.write("TEXT MapDialog_Before_Level_%02d \"%s\"\n" % (i + 1, bubble_text(i, lv)))
        f.write("TEXT MapDialog_After_Level_80 \"%s\"\n" % wrap("You brought every pearl of the reef home. Thank you, friend!"))
    if "-v" in sys.argv:
        for row in report:
            print(*row)


if __name__ == "__main__":
    main()
