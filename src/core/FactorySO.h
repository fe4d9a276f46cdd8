#pragma once

// Makes new objects from a configured template. Concrete kinds (dice, cell highlights, sprites)
// decide what the template is and where the new object starts.
template <class T>
class FactorySO {
  public:
    virtual ~FactorySO() = default;
    virtual T Create() = 0;
};
