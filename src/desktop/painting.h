#pragma once

namespace vorlin::desktop {

// Has WebKit paint on the CPU where there is no GPU to paint with. Call before WebKit starts and
// before any thread does. True when GL, and so compositing, runs in software.
bool choose_painting();

}  // namespace vorlin::desktop
