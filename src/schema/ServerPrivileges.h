#pragma once
// Who may do what on a PostgreSQL server, so that the program's rules hold for someone who
// connects with psql as well:
//
//  kavro_proprietar   NOLOGIN, no members. Owns the database, its schema and every table, runs
//                     the upgrade steps (through the installer) and owns the rights functions.
//  kavro_utilizatori  NOLOGIN group of the users' login roles (ADMIN included): SELECT, INSERT,
//                     UPDATE, DELETE on the tables and USAGE on the sequences; Drepturi_acces it
//                     only reads. No ownership, no CREATE, no TRUNCATE, REFERENCES or TRIGGER.
//  kavro_conturi      NOLOGIN CREATEROLE, no members. Owns only the schema kavro_conturi with
//                     the account functions. Nobody who logs in can become it, so nobody can use
//                     its CREATEROLE to grant himself the server's built-in roles.
//
// The checked functions (SECURITY DEFINER, search_path fixed) decide by session_user:
//  kavro_conturi.creeaza / sterge   ADMIN only; parola: ADMIN, or a user for himself. Each
//                                   takes a SCRAM verifier, never a password, and touches only
//                                   login roles of the group without special attributes.
//  public.kavro_adauga_drept, kavro_schimba_drept, kavro_sterge_drept   ADMIN or a supervisor;
//                                   ADMIN's own row stays "S".
//  RAgenti (marks) keeps its DML, but a statement trigger refuses any write unless ADMIN or a
//  supervisor runs it.
// The installing role (a superuser, or one with CREATEROLE and CREATEDB) counts as ADMIN.
//
// Everything here runs on a connection of the installing role, never on a user's.

#include <QSqlDatabase>
#include <QString>

namespace schema::privileges {

// On any database of the server: the three roles with their attributes, none with a member who
// could take their rights, ADMIN and every other user without CREATEROLE or the server's file
// and program roles. Returns true when the installing role, not being a superuser, was made a
// member of the owner and accounts roles for the run; giveBack() ends that.
bool prepareRoles(QSqlDatabase installer);
void giveBack(QSqlDatabase installer);

// On the application's database, before the tables are made or upgraded: the database, its
// schema public and every relation in it belong to kavro_proprietar (an older installation had
// them owned by the users' group).
void takeOwnership(QSqlDatabase installer, const QString& databaseName);

// Works as the owner (DDL, upgrade steps) until actAsSelf().
void actAsOwner(QSqlDatabase installer);
void actAsSelf(QSqlDatabase installer);

// On the application's database, after its tables are at the program's level: the users'
// rights, the checked functions and the marks' trigger. Safe to run again.
void apply(QSqlDatabase installer);

// After apply(): ADMIN, a user of the group without CREATEROLE, made with the password only
// when missing (an existing ADMIN keeps his), with the supervisor's rights row when he has none.
void ensureAdministrator(QSqlDatabase installer, const QString& password);

// Any user: the planner's statistics of every table kept by financial year, gathered by the owner's
// function, after a year is begun or the tables upgraded.
void gatherYearStatistics(QSqlDatabase c);

}  // namespace schema::privileges
