#pragma once
// The screen's mouse pointer, one state for the whole program: the hourglass
// during database work, the default pointer after it.
namespace veska {

void hourglass();
void defaultPointer();

// The hourglass for a scope; the default pointer comes back when it ends.
class Hourglass {
public:
    Hourglass() { hourglass(); }
    ~Hourglass() { defaultPointer(); }
    Hourglass(const Hourglass &) = delete;
    Hourglass &operator=(const Hourglass &) = delete;
};

} // namespace veska
