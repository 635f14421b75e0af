#pragma once
// Emptying the hash maps that layout keeps between elements.

namespace korvo {

// Empties `map` and gives its buckets back. clear() keeps them and zeroes
// each one, so once a map has held many entries every later clearing would
// cost that many steps, however few entries it then holds.
template <class Map>
void empty_map(Map& map) {
    if (!map.empty()) map = Map();
}

}  // namespace korvo
