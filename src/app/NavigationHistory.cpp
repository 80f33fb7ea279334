/*
 * Keeps two stacks of places, with the entry to visit next at the back. Record adds to the back
 * stack and empties the forward one; Back and Forward run the same Step with the stacks swapped,
 * taking a place from one and putting the current place on the other.
 */
#include "app/NavigationHistory.h"

#include <algorithm>

void CNavigationHistory::Push(std::deque<NavigationPlace>& places, const NavigationPlace& place)
{
    // A repeat of the newest place is not stored again, though Record still clears the forward
    // places.
    if (!places.empty() && places.back() == place)
        return;
    places.push_back(place);
    while (places.size() > MaxPlaces)
        places.pop_front();
}

void CNavigationHistory::Record(const NavigationPlace& from)
{
    Push(m_back, from);
    m_forward.clear();
}

namespace
{
bool Step(std::deque<NavigationPlace>& from, std::deque<NavigationPlace>& to,
          const NavigationPlace& current, const std::function<bool(int)>& isOpen,
          NavigationPlace& target)
{
    while (!from.empty())
    {
        const NavigationPlace place = from.back();
        from.pop_back();
        // Where the caret is already is no step.
        if (place == current || (isOpen && !isOpen(place.nDocSerial)))
            continue;
        // The place being left goes onto the other stack, so the opposite command returns to it.
        // An empty isOpen counts every document as open.
        to.push_back(current);
        while (to.size() > CNavigationHistory::MaxPlaces)
            to.pop_front();
        target = place;
        return true;
    }
    return false;
}
} // namespace

bool CNavigationHistory::Back(const NavigationPlace& current,
                              const std::function<bool(int)>& isOpen, NavigationPlace& to)
{
    return Step(m_back, m_forward, current, isOpen, to);
}

bool CNavigationHistory::Forward(const NavigationPlace& current,
                                 const std::function<bool(int)>& isOpen, NavigationPlace& to)
{
    return Step(m_forward, m_back, current, isOpen, to);
}

void CNavigationHistory::DropDocument(int nDocSerial)
{
    const auto gone = [nDocSerial](const NavigationPlace& p) { return p.nDocSerial == nDocSerial; };
    m_back.erase(std::remove_if(m_back.begin(), m_back.end(), gone), m_back.end());
    m_forward.erase(std::remove_if(m_forward.begin(), m_forward.end(), gone), m_forward.end());
}
