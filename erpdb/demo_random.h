#pragma once
// The demo generator's random source: xoshiro256** seeded through splitmix64. Our own arithmetic
// only (the standard library's distributions differ between implementations), so a seed gives
// the same data on every machine and compiler.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace erpdb::demo {

class Random {
public:
    explicit Random(std::uint64_t seed)
    {
        for (std::uint64_t &word : state_) {
            seed += 0x9E3779B97F4A7C15ull;
            std::uint64_t z = seed;
            z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
            z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
            word = z ^ (z >> 31);
        }
    }

    std::uint64_t next()
    {
        const std::uint64_t result = rotl(state_[1] * 5, 7) * 9;
        const std::uint64_t t = state_[1] << 17;
        state_[2] ^= state_[0];
        state_[3] ^= state_[1];
        state_[1] ^= state_[2];
        state_[0] ^= state_[3];
        state_[2] ^= t;
        state_[3] = rotl(state_[3], 45);
        return result;
    }

    // Uniform in [0, 1).
    double real() { return double(next() >> 11) * 0x1.0p-53; }
    double real(double low, double high) { return low + (high - low) * real(); }
    // Uniform in [0, n); n > 0. The bias of the modulo is below 2^-40 for the sizes used here.
    std::size_t index(std::size_t n) { return std::size_t(next() % n); }
    // Uniform in [low, high], both included.
    std::int64_t between(std::int64_t low, std::int64_t high)
    {
        return low + std::int64_t(index(std::size_t(high - low + 1)));
    }
    bool chance(double probability) { return real() < probability; }

    template <class T, std::size_t N>
    const T &pick(const T (&items)[N]) { return items[index(N)]; }
    template <class T>
    const T &pick(const std::vector<T> &items) { return items[index(items.size())]; }
    template <class T>
    const T &pick(std::span<const T> items) { return items[index(items.size())]; }

private:
    static std::uint64_t rotl(std::uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    std::uint64_t state_[4];
};

// Money and weights as the ERP stores them.
inline double cents(double value) { return std::round(value * 100.0) / 100.0; }
inline double grams(double value) { return std::round(value * 1000.0) / 1000.0; }

} // namespace erpdb::demo
