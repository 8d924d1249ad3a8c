/*
 * Keeps constant tables private to this translation unit and hands each one out through a function
 * as a read-only span, so callers index into the data without copying it. The first tables refer
 * to one another by zero-based row position: a city points to its region, a region to its company,
 * a company or carrier back to a city, and a vehicle model to its fleet type. Appending a row
 * leaves existing references valid, but inserting, removing or reordering rows means renumbering
 * the tables that point there. The word lists have no such links and are combined by the callers.
 */
#include "erpdb/demo_catalog.h"

namespace erpdb::demo::catalog {
namespace {

// The third value is a position in kCities: 0 is Goiânia, 25 Uberlândia, 40 Barra do Garças, 55
// Campo Grande. The shares 0.35, 0.25, 0.20 and 0.20 add up to 1, so a new operating company must
// take its share from the others. The last company has share 0, and no region points to it. The
// house number is text because an address may have none, written "S/N".
const Company kCompanies[] = {
    {"Carnes Serra Dourada Ltda", "Serra Dourada Carnes", 0, "Avenida Anhanguera", "5210", "Setor Campinas", 0.35},
    {"Carnes Serra Dourada Ltda - Filial Uberlândia", "Serra Dourada Uberlândia", 25, "Avenida João Naves de Ávila",
     "1331", "Santa Mônica", 0.25},
    {"Frigorífico Vale do Araguaia Ltda", "Frigoaraguaia", 40, "Rodovia BR-070, km 4", "S/N", "Distrito Industrial",
     0.20},
    {"Distribuidora de Carnes Pantanal Ltda", "Pantanal Carnes", 55, "Avenida Costa e Silva", "2870",
     "Universitário", 0.20},
    {"Serra Dourada Participações S.A.", "Serra Dourada Participações", 0, "Rua 72", "325", "Jardim Goiás", 0.0},
};

// Company 0 serves regions 0 to 4, company 1 regions 5 to 7, company 2 regions 8 to 10 and company
// 3 regions 11 to 13. The two-column layout reads across, not down: "Sudoeste Goiano" is region 2.
const Region kRegions[] = {
    {"Grande Goiânia", 0},          {"Entorno do DF", 0},       {"Sudoeste Goiano", 0},
    {"Sul Goiano", 0},              {"Norte Goiano e Tocantins", 0},
    {"Triângulo Mineiro", 1},       {"Alto Paranaíba", 1},      {"Noroeste Paulista", 1},
    {"Vale do Araguaia", 2},        {"Baixada Cuiabana", 2},    {"Médio Norte Mato-Grossense", 2},
    {"Grande Campo Grande", 3},     {"Sul de Mato Grosso do Sul", 3}, {"Bolsão Sul-Mato-Grossense", 3},
};

// Seventy cities, five for each region and in region order, so a city's region equals its position
// divided by five: Franca is row 39 and belongs to region 7, which leads to company 1. Company and
// carrier rows store these positions, and freight bills store them plus one, so moving a row
// changes generated keys as well. A region may cross a state border: region 8 has Barra do Garças
// in MT and Aragarças in GO, so the state must be read from the city and not inferred from the
// region.
const City kCities[] = {
    {"Goiânia", "GO", "74000", 0},
    {"Aparecida de Goiânia", "GO", "74900", 0},
    {"Trindade", "GO", "75380", 0},
    {"Senador Canedo", "GO", "75250", 0},
    {"Anápolis", "GO", "75000", 0},
    {"Brasília", "DF", "70000", 1},
    {"Luziânia", "GO", "72800", 1},
    {"Valparaíso de Goiás", "GO", "72870", 1},
    {"Formosa", "GO", "73800", 1},
    {"Águas Lindas de Goiás", "GO", "72910", 1},
    {"Rio Verde", "GO", "75900", 2},
    {"Jataí", "GO", "75800", 2},
    {"Mineiros", "GO", "75830", 2},
    {"Santa Helena de Goiás", "GO", "75920", 2},
    {"Quirinópolis", "GO", "75860", 2},
    {"Itumbiara", "GO", "75500", 3},
    {"Caldas Novas", "GO", "75690", 3},
    {"Morrinhos", "GO", "75650", 3},
    {"Catalão", "GO", "75700", 3},
    {"Pires do Rio", "GO", "75200", 3},
    {"Uruaçu", "GO", "76400", 4},
    {"Porangatu", "GO", "76550", 4},
    {"Gurupi", "TO", "77400", 4},
    {"Palmas", "TO", "77000", 4},
    {"Ceres", "GO", "76300", 4},
    {"Uberlândia", "MG", "38400", 5},
    {"Uberaba", "MG", "38000", 5},
    {"Araguari", "MG", "38440", 5},
    {"Ituiutaba", "MG", "38300", 5},
    {"Frutal", "MG", "38200", 5},
    {"Patos de Minas", "MG", "38700", 6},
    {"Patrocínio", "MG", "38740", 6},
    {"Araxá", "MG", "38180", 6},
    {"Monte Carmelo", "MG", "38500", 6},
    {"Coromandel", "MG", "38550", 6},
    {"São José do Rio Preto", "SP", "15000", 7},
    {"Votuporanga", "SP", "15500", 7},
    {"Fernandópolis", "SP", "15600", 7},
    {"Barretos", "SP", "14780", 7},
    {"Franca", "SP", "14400", 7},
    {"Barra do Garças", "MT", "78600", 8},
    {"Aragarças", "GO", "76240", 8},
    {"Nova Xavantina", "MT", "78690", 8},
    {"Água Boa", "MT", "78635", 8},
    {"Canarana", "MT", "78640", 8},
    {"Cuiabá", "MT", "78000", 9},
    {"Várzea Grande", "MT", "78110", 9},
    {"Rondonópolis", "MT", "78700", 9},
    {"Primavera do Leste", "MT", "78850", 9},
    {"Chapada dos Guimarães", "MT", "78195", 9},
    {"Sinop", "MT", "78550", 10},
    {"Sorriso", "MT", "78890", 10},
    {"Lucas do Rio Verde", "MT", "78455", 10},
    {"Nova Mutum", "MT", "78450", 10},
    {"Tangará da Serra", "MT", "78300", 10},
    {"Campo Grande", "MS", "79000", 11},
    {"Sidrolândia", "MS", "79170", 11},
    {"Terenos", "MS", "79190", 11},
    {"Jaraguari", "MS", "79440", 11},
    {"Ribas do Rio Pardo", "MS", "79180", 11},
    {"Dourados", "MS", "79800", 12},
    {"Ponta Porã", "MS", "79900", 12},
    {"Naviraí", "MS", "79950", 12},
    {"Maracaju", "MS", "79150", 12},
    {"Rio Brilhante", "MS", "79130", 12},
    {"Três Lagoas", "MS", "79600", 13},
    {"Paranaíba", "MS", "79500", 13},
    {"Aparecida do Taboado", "MS", "79570", 13},
    {"Cassilândia", "MS", "79540", 13},
    {"Costa Rica", "MS", "79550", 13},
};

// The third value is a position in kCities, as for companies: 4 is Anápolis and 60 is Dourados.
// Each capacity lies within one range of kFleetTypes, for example 18000 kg in Bitruck's 16000 to
// 19000. Keep this when adding a carrier, because the ranges have gaps: 10000 kg would match no
// fleet type.
const Carrier kCarriers[] = {
    {"Transportes Ribeirão Frio Ltda", "Ribeirão Frio", 0, 14000, true},
    {"Expresso Canaã Frigorificados Ltda", "Canaã Frigorificados", 4, 25000, true},
    {"Rodofrio Logística e Transportes Ltda", "Rodofrio", 25, 27000, true},
    {"Transportadora Irmãos Câmara Ltda", "Irmãos Câmara", 10, 12000, true},
    {"TransJatobá Cargas Refrigeradas Ltda", "TransJatobá", 45, 18000, true},
    {"Frigotrans Araguaia Transportes Ltda", "Frigotrans", 40, 25000, true},
    {"Transportes Santa Edwiges Ltda ME", "Santa Edwiges", 15, 7000, false},
    {"Logística Cerrado Frio Ltda", "Cerrado Frio", 5, 12000, true},
    {"Transportadora Três Marias Ltda", "Três Marias", 30, 14000, true},
    {"Rápido Goiás Cargas Refrigeradas Ltda", "Rápido Goiás", 1, 8000, true},
    {"Transportes Conceição & Filhos Ltda", "Conceição & Filhos", 55, 14000, true},
    {"Polar Sul Transportes Ltda", "Polar Sul", 60, 27000, true},
};

// Capacities are in kg, and the ranges rise without overlapping, so a capacity matches at most one
// type. Vehicle models refer to these rows by position, so a new type belongs at the end unless
// kVehicleModels is renumbered.
const FleetType kFleetTypes[] = {
    {"VUC", 3000, 3500},
    {"Três-quartos", 4500, 6000},
    {"Toco", 7000, 8500},
    {"Truck", 12000, 14000},
    {"Bitruck", 16000, 19000},
    {"Carreta", 25000, 28000},
};

// The last value is a position in kFleetTypes, so "Atego 2426" with 3 is a Truck. Each fleet type
// has two or three models; a type added without a model would leave a search by type with nothing
// to choose from.
const VehicleModel kVehicleModels[] = {
    {"Volkswagen", "Delivery Express", 0},    {"Iveco", "Daily 35-150", 0},
    {"Mercedes-Benz", "Accelo 1016", 1},      {"Volkswagen", "Delivery 9.170", 1},
    {"Volkswagen", "Delivery 11.180", 2},     {"Ford", "Cargo 1119", 2},
    {"Mercedes-Benz", "Atego 2426", 3},       {"Volkswagen", "Constellation 24.280", 3},
    {"Volvo", "VM 270 6x2", 3},               {"Mercedes-Benz", "Atego 3030 8x2", 4},
    {"Volkswagen", "Constellation 30.330", 4}, {"Scania", "R 450 A6x2", 5},
    {"Volvo", "FH 460 6x2", 5},               {"DAF", "XF 480 FTT", 5},
};

// Cuts sold by weight, processed goods sold by unit, and boxes of the processed goods (same
// material as their unit product).
const Product kProducts[] = {
    {"Picanha Bovina Resfriada", 'P', 1, 1, 1, 1.02, 0.0011, 69.90},
    {"Alcatra Bovina Resfriada", 'P', 1, 2, 1, 1.02, 0.0011, 42.50},
    {"Contrafilé Bovino Resfriado", 'P', 1, 3, 1, 1.02, 0.0011, 44.90},
    {"Filé Mignon Bovino", 'P', 1, 4, 1, 1.02, 0.0011, 79.90},
    {"Fraldinha Bovina", 'P', 1, 5, 1, 1.02, 0.0011, 38.90},
    {"Maminha Bovina", 'P', 1, 6, 1, 1.02, 0.0011, 41.90},
    {"Cupim Bovino", 'P', 1, 7, 1, 1.02, 0.0011, 32.50},
    {"Costela Bovina Janela", 'P', 1, 8, 1, 1.03, 0.0012, 22.90},
    {"Acém Bovino", 'P', 1, 9, 1, 1.02, 0.0011, 27.90},
    {"Paleta Bovina", 'P', 1, 10, 1, 1.02, 0.0011, 29.50},
    {"Patinho Bovino", 'P', 1, 11, 1, 1.02, 0.0011, 36.90},
    {"Coxão Mole Bovino", 'P', 1, 12, 1, 1.02, 0.0011, 37.90},
    {"Coxão Duro Bovino", 'P', 1, 13, 1, 1.02, 0.0011, 34.90},
    {"Lagarto Bovino", 'P', 1, 14, 1, 1.02, 0.0011, 36.50},
    {"Músculo Bovino", 'P', 1, 15, 1, 1.02, 0.0011, 26.90},
    {"Carne Moída de Primeira", 'P', 1, 16, 1, 1.02, 0.0010, 31.90},
    {"Fígado Bovino", 'P', 1, 17, 1, 1.02, 0.0010, 14.90},
    {"Língua Bovina", 'P', 1, 18, 1, 1.02, 0.0010, 19.90},
    {"Lombo Suíno", 'P', 1, 19, 1, 1.02, 0.0011, 24.90},
    {"Pernil Suíno", 'P', 1, 20, 1, 1.02, 0.0011, 18.90},
    {"Costelinha Suína", 'P', 1, 21, 1, 1.03, 0.0012, 23.50},
    {"Bisteca Suína", 'P', 1, 22, 1, 1.02, 0.0011, 19.50},
    {"Panceta Suína", 'P', 1, 23, 1, 1.02, 0.0011, 25.90},
    {"Frango Inteiro Congelado", 'P', 1, 24, 1, 1.03, 0.0013, 11.90},
    {"Coxa e Sobrecoxa de Frango", 'P', 1, 25, 1, 1.03, 0.0012, 12.90},
    {"Peito de Frango", 'P', 1, 26, 1, 1.03, 0.0012, 17.90},
    {"Asa de Frango", 'P', 1, 27, 1, 1.03, 0.0012, 18.50},
    {"Linguiça Toscana 1 kg", 'U', 1, 40, 1.0, 1.05, 0.0012, 21.90},
    {"Linguiça Calabresa Defumada 2,5 kg", 'U', 1, 41, 2.5, 2.6, 0.0030, 54.90},
    {"Hambúrguer Bovino 672 g (12 x 56 g)", 'U', 1, 42, 0.672, 0.72, 0.0009, 17.90},
    {"Salsicha Hot Dog 3 kg", 'U', 1, 43, 3.0, 3.1, 0.0035, 36.90},
    {"Charque Bovino 500 g", 'U', 1, 44, 0.5, 0.52, 0.0006, 24.90},
    {"Kafta Bovina 500 g", 'U', 1, 45, 0.5, 0.53, 0.0007, 16.90},
    {"Bacon em Manta 1 kg", 'U', 1, 46, 1.0, 1.04, 0.0012, 32.90},
    {"Linguiça Toscana 1 kg - caixa com 10", 'U', 10, 40, 10.0, 10.6, 0.0130, 209.00},
    {"Linguiça Calabresa Defumada 2,5 kg - caixa com 4", 'U', 4, 41, 10.0, 10.5, 0.0125, 210.00},
    {"Hambúrguer Bovino 672 g - caixa com 12", 'U', 12, 42, 8.064, 8.8, 0.0110, 204.00},
    {"Salsicha Hot Dog 3 kg - caixa com 6", 'U', 6, 43, 18.0, 18.7, 0.0215, 211.00},
    {"Charque Bovino 500 g - caixa com 20", 'U', 20, 44, 10.0, 10.5, 0.0125, 478.00},
    {"Kafta Bovina 500 g - caixa com 12", 'U', 12, 45, 6.0, 6.5, 0.0090, 192.00},
};

// Order matters here because createFreightBill selects rows by number. Rows 0, 1 and 2 have fixed
// probabilities, row 2 gets its own head weights and prices, and the rows from 3 on share the
// remaining probability evenly. A further non-livestock row can simply be appended; a livestock
// row needs a change in that method too. The bill stores the position plus one.
const CargoNature kCargoNatures[] = {
    {"Bovinos vivos para abate", "Cabeças", true},
    {"Bovinos para recria e engorda", "Cabeças", true},
    {"Suínos vivos para abate", "Cabeças", true},
    {"Carne bovina resfriada", "Caixas", false},
    {"Couro bovino salgado", "Fardos", false},
    {"Sebo bovino", "Tambores", false},
};

// Accented letters take more than one byte in UTF-8, so "João" has four letters but five bytes.
// Measure in the right unit when fitting these words into a column of limited width.
const char *const kMaleNames[] = {
    "João", "José", "Antônio", "Francisco", "Carlos", "Paulo", "Pedro", "Lucas", "Luiz", "Marcos",
    "Gabriel", "Rafael", "Daniel", "Marcelo", "Bruno", "Eduardo", "Felipe", "Raimundo", "Rodrigo",
    "Sebastião", "Valdir", "Geraldo", "Joaquim", "Sérgio", "Márcio", "Cláudio", "Fábio", "Renato",
    "Ângelo", "Adão", "Jerônimo", "Otávio", "Vinícius", "Benedito", "Wellington", "Juscelino",
};

// Kept apart from the male names so that a caller can match the given name to a person's sex; the
// entries themselves carry no mark of it.
const char *const kFemaleNames[] = {
    "Maria", "Ana", "Francisca", "Antônia", "Adriana", "Juliana", "Márcia", "Fernanda", "Patrícia",
    "Aline", "Sandra", "Camila", "Luíza", "Cecília", "Lúcia", "Conceição", "Glória", "Sônia",
    "Vânia", "Tânia", "Débora", "Letícia", "Mônica", "Inês",
};

// "Conceição" is both a surname here and a given name in kFemaleNames, so a word alone does not
// tell which part of a name it is.
const char *const kSurnames[] = {
    "Silva", "Santos", "Oliveira", "Souza", "Rodrigues", "Ferreira", "Alves", "Pereira", "Lima",
    "Gomes", "Costa", "Ribeiro", "Martins", "Carvalho", "Almeida", "Lopes", "Soares", "Fernandes",
    "Vieira", "Barbosa", "Rocha", "Dias", "Nascimento", "Andrade", "Moreira", "Nunes", "Marques",
    "Machado", "Mendes", "Freitas", "Cardoso", "Ramos", "Gonçalves", "Santana", "Teixeira", "Araújo",
    "Câmara", "Magalhães", "Brandão", "Assunção", "Conceição", "Guimarães", "Falcão", "Simões",
    "Patrício", "Estêvão",
};

// Entries include the kind of street but no house number. The freight bills append a comma and a
// number from 10 to 3999, giving for example "Rua Bahia, 250", so an entry should not end in
// punctuation.
const char *const kStreets[] = {
    "Avenida Brasil", "Rua Sete de Setembro", "Rua Dom Pedro II", "Avenida Tiradentes",
    "Rua Santos Dumont", "Avenida Getúlio Vargas", "Rua Marechal Deodoro", "Rua XV de Novembro",
    "Avenida JK", "Rua Goiás", "Rua Bahia", "Avenida Independência", "Rua São Paulo",
    "Avenida das Nações", "Rua dos Ipês", "Rua das Acácias", "Avenida Castelo Branco",
    "Rua Barão do Rio Branco", "Rua Coronel Joaquim de Sá", "Avenida Presidente Vargas",
    "Rua Padre Anchieta", "Rua João Pessoa", "Avenida Rui Barbosa", "Rua Cândido Mota",
};

// Districts have no link to kCities, so a district drawn from here says nothing about the city it
// is combined with.
const char *const kDistricts[] = {
    "Centro", "Setor Bueno", "Jardim América", "Vila Nova", "Setor Industrial", "Distrito Industrial",
    "Jardim Primavera", "Parque das Flores", "Vila Operária", "Bairro São José", "Setor Aeroporto",
    "Jardim Europa", "Vila Brasília", "Setor Pedro Ludovico",
};

// The kind of business, meant to stand before an entry of kCustomerNames, as in "Mercado Pérola".
// With 14 kinds and 32 names there are 448 different pairs, which limits how many customers can
// have distinct names built from these two lists alone.
const char *const kCustomerKinds[] = {
    "Supermercado", "Mercado", "Açougue", "Casa de Carnes", "Churrascaria", "Restaurante",
    "Hipermercado", "Empório", "Mercearia", "Padaria e Confeitaria", "Distribuidora de Alimentos",
    "Hotel", "Lanchonete", "Comercial de Alimentos",
};

// Names without the kind of business, so that each one reads naturally after any entry of
// kCustomerKinds.
const char *const kCustomerNames[] = {
    "São Jorge", "Bom Jesus", "Nossa Senhora Aparecida", "Dois Irmãos", "Pérola", "Estrela",
    "Boi de Ouro", "Pantaneiro", "Gaúcho", "Beira Rio", "Central", "Popular", "Bom Preço", "Real",
    "Cerrado", "Ipê", "Primavera", "União", "Progresso", "Santa Rita", "São Cristóvão", "Líder",
    "Econômico", "Família", "Fartura", "Triunfo", "Aliança", "Vitória", "Tropical", "Planalto",
    "Araguaia", "Paranaíba",
};

// Entries have no leading space, so whoever joins one to a name has to add the separator.
const char *const kLegalSuffixes[] = {"Ltda", "Ltda ME", "EIRELI", "S.A.", "Ltda EPP", "ME"};

// "Fazenda" is repeated on purpose as a weight: a uniform draw over the six entries yields it half
// of the time and each other kind one time in six. Removing the duplicates would make all four
// kinds equally likely.
const char *const kFarmKinds[] = {"Fazenda", "Fazenda", "Fazenda", "Sítio", "Estância", "Chácara"};

// With the four distinct kinds above, these 26 names give 104 different farm names, so larger sets
// of farms must accept repeats or add another distinguishing part.
const char *const kFarmNames[] = {
    "Santa Luzia", "Boa Esperança", "Três Barras", "Água Limpa", "Lagoa Bonita", "Ipê Amarelo",
    "São João", "Bom Jardim", "Santa Fé", "Barreiro", "Cachoeirinha", "Capão Bonito", "Serra Azul",
    "Recanto Feliz", "Monte Alegre", "Pontal", "Vereda Grande", "Buriti", "Jatobá", "Santa Bárbara",
    "São Sebastião", "Córrego Fundo", "Paraíso", "Invernada", "Mata Velha", "Pé de Serra",
};

// Some remarks span two lines, and the line break is "\r\n" in two of them but a bare "\n" in the
// last. Code that reads or splits remarks has to cope with both forms. The freight bills draw from
// the list without looking at the cargo, so any remark can appear on any bill.
const char *const kBillRemarks[] = {
    "Transporte de gado bovino para abate.\r\nGTA anexa ao documento.",
    "Animais embarcados em boas condições sanitárias.",
    "Frete conforme tabela combinada com o produtor.",
    "Carga conferida na origem pelo motorista.\r\nSem avarias.",
    "Pagamento do frete na entrega dos animais.",
    "Pedágios pagos pelo transportador.",
    "Mercadoria sob temperatura controlada (0 °C a 4 °C).",
    "Descarga no curral 3 do frigorífico.\nApresentar GTA na portaria.",
};

} // namespace

// Each span takes its length from the array, so added rows reach the callers without a count to
// update. The arrays have static storage, which keeps the spans and the strings they point to
// valid for the whole run.
std::span<const Company> companies() { return kCompanies; }
std::span<const Region> regions() { return kRegions; }
// Callers that draw a city keep its position rather than a pointer to the row, since the position
// leads to the region and, plus one, to the stored key.
std::span<const City> cities() { return kCities; }
std::span<const Carrier> carriers() { return kCarriers; }
std::span<const FleetType> fleetTypes() { return kFleetTypes; }
std::span<const VehicleModel> vehicleModels() { return kVehicleModels; }
// For 'P' rows the unit is one kilogram, so net weight is 1 and gross weight is the factor for
// packaging. A box shares the material of its unit product, and its net weight is the box quantity
// times the unit's: 12 x 0.672 gives 8.064 kg. Box prices are set a little below the sum of the
// units, such as 209.00 against 10 x 21.90 = 219.00. Keep these relations when editing a pair;
// bacon, material 46, has no box.
std::span<const Product> products() { return kProducts; }
// The span's size sets how many rows from position 3 on createFreightBill can draw, so the list
// must keep more than three rows.
std::span<const CargoNature> cargoNatures() { return kCargoNatures; }

std::span<const char *const> maleNames() { return kMaleNames; }
std::span<const char *const> femaleNames() { return kFemaleNames; }
std::span<const char *const> surnames() { return kSurnames; }
std::span<const char *const> streets() { return kStreets; }
std::span<const char *const> districts() { return kDistricts; }
std::span<const char *const> customerKinds() { return kCustomerKinds; }
std::span<const char *const> customerNames() { return kCustomerNames; }
std::span<const char *const> legalSuffixes() { return kLegalSuffixes; }
// Returns the repeated entries as they are; a caller that needs the distinct kinds must remove the
// duplicates itself.
std::span<const char *const> farmKinds() { return kFarmKinds; }
std::span<const char *const> farmNames() { return kFarmNames; }
std::span<const char *const> billRemarks() { return kBillRemarks; }

} // namespace erpdb::demo::catalog
