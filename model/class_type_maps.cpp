/*
 * Translates type codes by scanning two constant tables from the top, and answers 0 for a code
 * without a row.
 */
#include "model/class_type_maps.h"

namespace {

struct Pair {
  WORD object, other;
};

// No code occurs twice on either side, which lets the table be read in both directions; with a
// duplicate, the first row would win.
constexpr Pair kClassTypes[] = {
    {1, 247},  {2, 248},  {3, 249},  {4, 250},  {5, 251},  {6, 252},  {7, 253},    {8, 254},   {9, 325},
    {10, 255}, {11, 256}, {12, 324}, {13, 257}, {14, 258}, {15, 259}, {16, 327},   {17, 326},  {18, 260},
    {19, 288}, {20, 284}, {21, 283}, {22, 282}, {66, 246}, {261, 245}, {273, 289}, {274, 290},
};

// Object type 261 has a class type above but no row here, so it has no default-class entry.
constexpr Pair kDefaultClasses[] = {
    {1, 304},  {2, 306},  {3, 313},  {4, 308},  {5, 309},  {6, 310},  {7, 311},  {8, 312},    {9, 329},
    {10, 319}, {11, 318}, {12, 328}, {13, 320}, {14, 315}, {15, 316}, {16, 331}, {17, 330},   {18, 317},
    {19, 321}, {20, 371}, {21, 370}, {22, 372}, {66, 305}, {273, 314}, {274, 307},
};

}  // namespace

WORD CmpObjectTypeToClassType(WORD objectType) {
  for (const Pair& p : kClassTypes)
    if (p.object == objectType) return p.other;
  return 0;
}

WORD CmpClassTypeToObjectType(WORD classType) {
  for (const Pair& p : kClassTypes)
    if (p.other == classType) return p.object;
  return 0;
}

WORD CmpObjectTypeToDefClass(WORD objectType) {
  for (const Pair& p : kDefaultClasses)
    if (p.object == objectType) return p.other;
  return 0;
}
