#pragma once
// The bulk reassignment panel Image228 (service item "41"): its left column selects the open month's
// accounts by their current controller, area, settlement, street and house, its right column gives the
// values they get. On the run command the fields are resolved against the reference books and job 7 is
// handed over with the result, so that the job reads no field and no book; what cannot be resolved is
// refused before the hand-over, with the keyboard back in the field at fault.

#include <optional>
#include <string>

#include "cards/pick_list.h"
#include "data/tables.h"
#include "dispatch/dispatcher.h"
#include "program/program.h"

namespace tv::panels {

inline constexpr const char* kReassignmentJob = "7";

// The new values, each as the database keeps it; an empty optional leaves that part as it is.
struct NewValues {
  std::optional<std::string> kont;   // the controller's id
  std::optional<std::string> raute;  // the area's id
  struct Settlement {
    std::string id, name;
  };
  std::optional<Settlement> settlement;
  struct Street {
    std::string kod, name;
  };
  std::optional<Street> street;  // only with a settlement: one of its streets
  std::optional<std::string> dom;

  bool Empty() const { return !kont && !raute && !settlement && !street && !dom; }
};

// What job 7 is handed.
struct Reassignment {
  std::string month;      // the period code of the open month at the hand-over
  std::string selection;  // a filter over the month's accounts; empty: every account
  NewValues values;
};

// One column of the panel, as typed.
struct AddressValues {
  std::string controller, area, settlement, street, house;
  bool Empty() const { return controller.empty() && area.empty() && settlement.empty() && street.empty() && house.empty(); }
};

// Which field a refusal points at.
enum class ReassignmentField { None, Controller, Area, Settlement, Street, House };

struct ResolvedReassignment {
  std::string selection;
  NewValues values;
  // Empty when both columns resolved; otherwise what the operator is told, and the field at fault (of the
  // left column when `current`, else of the right one).
  std::string refusal;
  ReassignmentField field = ReassignmentField::None;
  bool current = false;
};

// Current values: the settlement and the street select accounts whose names begin with the text, the
// area and the controller every account of an area or controller whose name begins with it, the house as
// typed ("1%" every house from 1); a text that no name of its book begins with is refused. New values:
// a controller or an area by its name (or the one name that begins with the text), a settlement by its
// name, a street by its name among the new settlement's streets, the house as typed; a text that names
// none of them, a new street without a new settlement or a new settlement without one of its streets is
// refused, and so is an empty right column.
// Names ignore letter case; the books are read, never filtered.
ResolvedReassignment ResolveReassignment(data::Tables& tables, const AddressValues& current, const AddressValues& assign);

void AttachReassignmentPanel(program::Program& p, dispatch::Dispatcher& keys, cards::PickLists& lists);

}  // namespace tv::panels
