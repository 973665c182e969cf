#pragma once
// The wheel scrolls the page under the pointer and changes no value. A list, slider, stepper or
// spin box that it rolls over leaves it to what holds it, as a real wheel's event goes on to the
// parent that takes it (a scrolled page); an open list's own pop-up still scrolls its rows.

namespace valuewheel {

// From now on, for every window of the program (once, however often it is called).
void install();

} // namespace valuewheel
