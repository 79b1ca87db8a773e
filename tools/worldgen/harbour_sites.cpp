/*
 * Supplies the two fixed tables of real-world positions that the map build starts from: the port
 * sites and the sea lanes to widen. Each table is a static inside its function, built on the first
 * call and returned by const reference, so callers share one copy that lives until the program
 * ends. Positions are in degrees, longitude first, the order in which main passes lane points to
 * MapProjection::ToWorld. The lanes are carved out of the land mask before heights are shaped, and
 * the sites go to PortPlacer afterwards.
 */
#include "harbour_sites.h"

namespace portolan::worldgen {

const std::vector<HarbourSite>& HarbourSites() {
    // Rows flagged as oil rigs have the country "None" and a position out at sea. Longitudes west
    // of Greenwich are negative, as for Malaga at -4.415.
    static const std::vector<HarbourSite> sites = {
        {"Alexandria", "Oriental", false, 29.870, 31.190, "Western Harbour"},
        {"Venice", "Italy", false, 12.335, 45.430, "Bacino San Marco, inside the lagoon"},
        {"Palermo", "Italy", false, 13.370, 38.130, "Porto di Palermo"},
        {"Palma", "Spain", false, 2.635, 39.565, "Palma de Mallorca harbour"},
        {"Rome", "Italy", false, 11.790, 42.095, "Civitavecchia, the port of Rome"},
        {"Europa", "None", true, 5.000, 38.600, "Algerian basin, between the Balearics and Algeria"},
        {"Callisto", "None", true, 12.000, 40.000, "central Tyrrhenian Sea"},
        {"Malaga", "Spain", false, -4.415, 36.715, "Puerto de Malaga"},
        {"Barcelona", "Spain", false, 2.180, 41.365, "Port de Barcelona"},
        {"Valencia", "Spain", false, -0.315, 39.445, "Port de Valencia"},
        {"Carrack", "None", true, 19.000, 35.500, "central Ionian Sea"},
        {"Beirut", "Oriental", false, 35.515, 33.905, "Port of Beirut"},
        {"Alicante", "Spain", false, -0.480, 38.335, "Port d'Alacant"},
        {"Victoria", "None", true, 32.500, 33.000, "Levantine basin, south-west of Cyprus"},
        {"Tripoli", "Oriental", false, 13.190, 32.900, "Port of Tripoli, Libya"},
        {"Larnaca", "Oriental", false, 33.645, 34.910, "Larnaca harbour"},
        {"Nice", "France", false, 7.285, 43.695, "Port Lympia"},
        {"Crete", "Greece", false, 25.140, 35.345, "Heraklion harbour"},
        {"Athens", "Greece", false, 23.630, 37.940, "Piraeus, the port of Athens"},
        {"LittleDotty", "None", true, 14.900, 43.000, "central Adriatic, off Pescara"},
        {"Algiers", "Oriental", false, 3.070, 36.780, "Port of Algiers"},
        {"Hyperion", "None", true, 25.300, 33.900, "Libyan Sea, south of Crete"},
        {"Tunis", "Oriental", false, 10.310, 36.810, "La Goulette, the port of Tunis"},
        {"Istanbul", "Oriental", false, 28.985, 41.010, "Sarayburnu, the Bosphorus mouth"},
        {"TelAviv", "Oriental", false, 34.750, 32.055, "Jaffa port"},
        {"Split", "Italy", false, 16.440, 43.505, "Split harbour"},
        {"Bari", "Italy", false, 16.865, 41.135, "Porto di Bari"},
    };
    return sites;
}

const std::vector<Channel>& WidenedChannels() {
    // The offset moves a lane's middle to the right and halfWidth then reaches both ways from
    // there. For the Dardanelles that spans 170 - 200 = -30 to 170 + 200 = 370, so about 30 units
    // left of the path and 370 to its right. The Marmara lane starts unshifted at (26.90, 40.50),
    // a point the first path also passes; the two middles are about 170 apart there and each
    // reaches 200, so the water joins up.
    static const std::vector<Channel> channels = {
        // The only way into the Sea of Marmara, and so to Istanbul. The path follows the real strait;
        // the channel is widened into Anatolia so the Gallipoli peninsula keeps its shape.
        {"Dardanelles",
         {{26.08, 39.96},
          {26.21, 40.02},
          {26.36, 40.11},
          {26.40, 40.18},
          {26.49, 40.27},
          {26.625, 40.34},
          {26.75, 40.44},
          {26.90, 40.50},
          {27.10, 40.53}},
         200.0f,
         170.0f},
        {"Dardanelles, Marmara side",
         {{26.90, 40.50}, {27.10, 40.58}, {27.30, 40.70}, {27.50, 40.79}, {27.75, 40.82}},
         200.0f,
         0.0f},
        // The short way between the Tyrrhenian and the Ionian seas.
        {"Strait of Messina",
         {{15.66, 38.36}, {15.645, 38.27}, {15.615, 38.20}, {15.60, 38.10}, {15.58, 37.98}},
         130.0f,
         0.0f},
    };
    // Carving can only turn land into sea, so overlapping lanes merge and their order in the table
    // does not change the mask.
    return channels;
}

} // namespace portolan::worldgen
