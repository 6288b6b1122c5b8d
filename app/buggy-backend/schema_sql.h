/*
 * Builds the script that creates the tables and indexes, with two pieces filled in by the database
 * driver: the key type of the outbox and the ordering of account ids in the board index. Each
 * statement says IF NOT EXISTS, so the script can run at every start. For the same reason a column
 * changed here does not reach a table that already exists.
 */
#pragma once
// The tables of the accounts store, written once for both databases; `serial` is the
// dialect's generated integer key.
#include <string>

namespace Velomark::backend {

// No table declares a foreign key, so the code that deletes or links accounts has to keep the
// account ids in step. email_key and user_name are unique but may be NULL, and many accounts can
// hold NULL. contact_key is indexed without being unique, so the tables let accounts share a
// contact address.
inline std::string SchemaSql(const std::string& serial, const std::string& byte_order) {
    return R"(
CREATE TABLE IF NOT EXISTS accounts (
  id TEXT PRIMARY KEY,
  email TEXT NOT NULL,
  email_key TEXT UNIQUE,
  password_hash TEXT NOT NULL,
  display_name TEXT NOT NULL,
  user_name TEXT UNIQUE,
  contact_email TEXT NOT NULL,
  contact_key TEXT,
  contact_status TEXT NOT NULL,
  data_version BIGINT NOT NULL,
  created BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS accounts_contact ON accounts (contact_key);
CREATE TABLE IF NOT EXISTS social_links (
  social_id TEXT PRIMARY KEY,
  account_id TEXT NOT NULL);
CREATE INDEX IF NOT EXISTS social_links_account ON social_links (account_id);
CREATE TABLE IF NOT EXISTS sessions (
  ticket_hash TEXT PRIMARY KEY,
  account_id TEXT NOT NULL,
  expires BIGINT NOT NULL);
CREATE INDEX IF NOT EXISTS sessions_account ON sessions (account_id);
CREATE TABLE IF NOT EXISTS mail_tokens (
  token_hash TEXT PRIMARY KEY,
  kind TEXT NOT NULL,
  account_id TEXT NOT NULL,
  email TEXT NOT NULL,
  expires BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS outbox (
  id )" + serial + R"(,
  recipient TEXT NOT NULL,
  kind TEXT NOT NULL,
  subject TEXT NOT NULL,
  body TEXT NOT NULL,
  link TEXT NOT NULL,
  created BIGINT NOT NULL);
CREATE TABLE IF NOT EXISTS user_data (
  account_id TEXT NOT NULL,
  data_key TEXT NOT NULL,
  value TEXT NOT NULL,
  updated BIGINT NOT NULL,
  PRIMARY KEY (account_id, data_key));
CREATE TABLE IF NOT EXISTS statistics (
  account_id TEXT NOT NULL,
  name TEXT NOT NULL,
  value BIGINT NOT NULL,
  updated BIGINT NOT NULL,
  PRIMARY KEY (account_id, name));
CREATE INDEX IF NOT EXISTS statistics_board ON statistics (name, value DESC, )" + byte_order + R"();
CREATE TABLE IF NOT EXISTS friends (
  account_id TEXT NOT NULL,
  friend_id TEXT NOT NULL,
  PRIMARY KEY (account_id, friend_id));
)";
}

}  // namespace Velomark::backend
