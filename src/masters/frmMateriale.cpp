/*
 * Builds the material hub by passing its price kind to PriceHub.
 */
#include "masters/frmMateriale.h"

frmMateriale::frmMateriale(QWidget* parent) : PriceHub(masters::PriceKind::Material, parent) {}
