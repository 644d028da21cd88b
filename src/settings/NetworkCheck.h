#pragma once

#include <functional>

// Whether the machine has a network interface to reach projectors through.
namespace NetworkCheck {

// Interfaces other than loopback.
int interfaceCount();

// Tests replace the count; an empty function restores the real one.
void setInterfaceCounter(std::function<int()> counter);

} // namespace NetworkCheck
