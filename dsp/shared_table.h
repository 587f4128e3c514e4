#pragma once
// Tables that every instance of a module shares through host shared memory: the first instance
// that asks for a name gets a new (zero-filled) block and computes it; later instances use it
// as it is. Only entries 0 … count − 2 are computed: the last entry is a spare that a lookup at
// the very top of the table reads with weight 0, and it must read 0.
namespace vorlane::dsp {

// Fills a table that came back new: entry i = value(i) for i = 0 … count − 2, the spare = 0.
template <class Value>
void fillSharedTable(float* table, int count, Value value) {
    if (table == nullptr || count <= 0) return;
    for (int i = 0; i < count - 1; ++i) table[i] = value(i);
    table[count - 1] = 0.0f;
}

}  // namespace vorlane::dsp
